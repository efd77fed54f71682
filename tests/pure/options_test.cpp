/*
 * Checks the command-line option scanner and a string replacement, through two tables and one
 * timing test. Each tail is split into words by SplitCommandLine and handed to ScanOptions. Only
 * the password, whether one was given, and the session name are compared. ReplaceAll is checked on
 * its own, and EscapeSessionName is timed on a long run of blanks.
 */
#include "cmdline/options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

struct ScanCase {
  std::string tail;
  std::string password;
  bool passwordGiven;
  std::string sessionName;
  friend std::ostream& operator<<(std::ostream& out, const ScanCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

// Options match case-sensitively and whole. The word after -pw is taken even when it looks like an
// option. An option with nothing after it is ignored, and a later one replaces an earlier. Two
// blanks in a row yield an empty word that still counts, as in "-pw  -load x". Blanks in the
// session name become %20.
const ScanCase kCases[] = {
    {"", "", false, ""},
    {"-load \"My Session\" -pw \"a b\"", "a b", true, "My%20Session"},
    {"-load My Session", "", false, "My"},
    {"-load \"a  b\"", "", false, "a%20%20b"},
    {"-load My%20Session", "", false, "My%20Session"},
    {"-pw -load x", "-load", true, ""},
    {"-pw", "", false, ""},
    {"-pw z -pw", "z", true, ""},
    {"-pw  -load x", "", true, "x"},
    {"-load x -load", "", false, "x"},
    {"-load x -load  ", "", false, ""},
    {"-PW x -LOAD y", "", false, ""},
    {"--pw x /pw y -pw=z -loadx", "", false, ""},
    {"-ssh -P 22 -l me host -load s", "", false, "s"},
    {"-pw a -pw b -load \"\x95\x5C \"", "b", true, "\x95\x5C%20"},
};

class ScanOptionsTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanOptionsTest, SetsPasswordAndSessionName) {
  LaunchRequest request;
  ScanOptions(SplitCommandLine(GetParam().tail.c_str()), request);
  EXPECT_EQ(request.password, GetParam().password);
  EXPECT_EQ(request.passwordGiven, GetParam().passwordGiven);
  EXPECT_EQ(request.sessionName, GetParam().sessionName);
  // Scanning must leave the host, user, protocol and port untouched.
  EXPECT_TRUE(request.hostName.empty() && request.userName.empty() && request.protocol.empty());
  EXPECT_EQ(request.port, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanOptionsTest, testing::ValuesIn(kCases));

struct ReplaceCase {
  std::string source, search, replacement, result;
  friend std::ostream& operator<<(std::ostream& out, const ReplaceCase& c) {
    return out << testing::PrintToString(c.source) << " " << testing::PrintToString(c.search);
  }
};

// Matches never overlap and the inserted text is not searched again: "aaa" gives "xa", and "abab"
// gives "ab!ab!".
const ReplaceCase kReplaceCases[] = {
    {"", " ", "%20", ""},
    {"a b", " ", "%20", "a%20b"},
    {"  ", " ", "%20", "%20%20"},
    {" a ", " ", "%20", "%20a%20"},
    {"100% a\tb\"", " ", "%20", "100%%20a\tb\""},
    {"aaa", "aa", "x", "xa"},
    {"abab", "ab", "ab!", "ab!ab!"},
    {"xyz", "q", "Q", "xyz"},
    {"a-b-c", "-", "", "abc"},
};

class ReplaceAllTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEachOccurrenceOnceFromTheLeft) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAll(c.source, c.search, c.replacement), c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllTest, testing::ValuesIn(kReplaceCases));

// Replacing in place would move the rest of the name once per blank: 32,000 blanks would cost
// half a billion byte moves. Linear work stays far under the bound even under sanitizers.
TEST(ReplaceAll, NameOfManyBlanksTakesLinearTime) {
  const std::string blanks(32000, ' ');
  const auto start = std::chrono::steady_clock::now();
  const std::string escaped = EscapeSessionName(blanks);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Each blank becomes three bytes, so 32,000 blanks give 96,000.
  ASSERT_EQ(escaped.size(), 96000u);
  EXPECT_EQ(escaped.find_first_not_of("%20"), std::string::npos);
  EXPECT_LT(elapsed, std::chrono::milliseconds(50));
}

}  // namespace
