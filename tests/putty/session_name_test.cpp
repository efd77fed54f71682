#include "putty/session_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EscapeCase {
  std::string name;
  std::string key;
  friend std::ostream& operator<<(std::ostream& out, const EscapeCase& c) {
    return out << testing::PrintToString(c.name);
  }
};

// Names are bytes in the ANSI code page; Japanese ones are written here in code page 932.
const EscapeCase kEscapeCases[] = {
    {"My Session", "My%20Session"},
    {"100% lab", "100%25%20lab"},
    {".hidden", "%2Ehidden"},
    {"a*b?c\\d", "a%2Ab%3Fc%5Cd"},
    {"\x95\x5C", "%95%5C"},               // 表: the trail byte is '\' and escaped as a byte
    {"\x93\xFA\x96\x7B", "%93%FA%96{"},   // 日本: a printable trail byte stays
    {"lab \x95\x5C 2", "lab%20%95%5C%202"},
    {"", "Default%20Settings"},
    {"Default Settings", "Default%20Settings"},
    {"a.b.", "a.b."},                     // only a '.' in first place is escaped
    {"..", "%2E."},
    {"x\x7Fy", "x%7Fy"},
    {"~}{|", "~}{|"},
    {std::string("a\x01\x1F\tb\n", 6), "a%01%1F%09b%0A"},
    {std::string("a\0b", 3), "a%00b"},
    {"\xFF\x80", "%FF%80"},
    {"user@host:22/x-y_z=+!#$&'()", "user@host:22/x-y_z=+!#$&'()"},
    {"%20", "%2520"},
};

class EscapeSessionNameTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeSessionNameTest, GivesPuttysKeyName) {
  EXPECT_EQ(EscapeSessionName(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Table, EscapeSessionNameTest, testing::ValuesIn(kEscapeCases));

struct KeyNamesCase {
  std::string name;
  std::vector<std::string> keys;
  friend std::ostream& operator<<(std::ostream& out, const KeyNamesCase& c) {
    return out << testing::PrintToString(c.name);
  }
};

const KeyNamesCase kKeyNamesCases[] = {
    // Given already escaped: PuTTY's form escapes the '%', the blank-only form finds it.
    {"My%20Session", {"My%2520Session", "My%20Session"}},
    {"My Session", {"My%20Session"}},
    {"plain", {"plain"}},
    {"", {"Default%20Settings"}},
    {"Default Settings", {"Default%20Settings"}},
    {"100% lab", {"100%25%20lab", "100%%20lab"}},
    {".hidden", {"%2Ehidden", ".hidden"}},
    {"\x93\xFA\x96\x7B", {"%93%FA%96{", "\x93\xFA\x96\x7B"}},
    // A '\' in the blank-only form would open a key below the session store.
    {"a\\b", {"a%5Cb"}},
    {"x\\..\\y z", {"x%5C..%5Cy%20z"}},
    // 表 ends in 0x5C, which in code page 932 is no backslash.
    {"\x95\x5C", {"%95%5C", "\x95\x5C"}},
    {"\x95\x5C x", {"%95%5C%20x", "\x95\x5C%20x"}},
    {"\x95\x5C\\x", {"%95%5C%5Cx"}},
};

class SessionKeyNamesTest : public testing::TestWithParam<KeyNamesCase> {};

TEST_P(SessionKeyNamesTest, PuttysFormFirstThenTheBlankOnlyForm) {
  EXPECT_EQ(SessionKeyNames(GetParam().name), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, SessionKeyNamesTest, testing::ValuesIn(kKeyNamesCases));

struct ReplaceCase {
  std::string source;
  std::string search;
  std::string replacement;
  std::string result;
  friend std::ostream& operator<<(std::ostream& out, const ReplaceCase& c) {
    return out << testing::PrintToString(c.source) << " " << testing::PrintToString(c.search);
  }
};

const ReplaceCase kReplaceCases[] = {
    {"My Session", " ", "%20", "My%20Session"},
    {"   ", " ", "%20", "%20%20%20"},
    {" a  b ", " ", "%20", "%20a%20%20b%20"},
    {"My%20Session", " ", "%20", "My%20Session"},
    {"100%20 x", " ", "%20", "100%20%20x"},
    {"", " ", "%20", ""},
    {"aaaa", "aa", "b", "bb"},    // matches do not overlap, left to right
    {"aaa", "aa", "b", "ba"},
    {"abab", "ab", "abab", "abababab"},  // a replacement is never searched again
    {"xyz", "xyz", "", ""},
    {"xy", "xyz", "q", "xy"},
};

class ReplaceAllTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEachMatchLeftToRight) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAll(c.source, c.search, c.replacement), c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllTest, testing::ValuesIn(kReplaceCases));

TEST(ReplaceAll, LongRunOfMatches) {
  const std::string blanks(100000, ' ');
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "%20";
  EXPECT_EQ(ReplaceAll(blanks, " ", "%20"), expected);
}

}  // namespace
