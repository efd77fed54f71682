/*
 * Runs SplitCommandLine over a table of command tails and compares each whole token list, one
 * parameterized test per row. The rows fix that each blank outside quotes splits, so repeated,
 * leading and trailing blanks yield empty tokens, a tab never splits, and a token's opening and
 * closing quotes are dropped even when unmatched.
 */
#include "base/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TokenCase {
  std::string tail;
  std::vector<std::string> tokens;
  friend std::ostream& operator<<(std::ostream& out, const TokenCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

// Double-byte cases assume code page 932: 0x95 0x5C is one character whose second byte is no
// backslash.
const TokenCase kCases[] = {
    {"", {""}},
    {"-load abc", {"-load", "abc"}},
    {"a  b", {"a", "", "b"}},
    {"a ", {"a", ""}},
    {" a", {"", "a"}},
    {"\"a b\" c", {"a b", "c"}},
    {"\"a b", {"a b"}},
    {"a\"b c\"d", {"a\"b c\"d"}},
    {"\"a\"b", {"a\"b"}},
    {"\"a b\"c d", {"a b\"c", "d"}},
    {"ab\"", {"ab"}},
    {"\"\"", {""}},
    {"\"", {""}},
    {"\"\"\"", {"\""}},
    {"\"\" x", {"", "x"}},
    {"a \"", {"a", ""}},
    {"a\\\" b", {"a\\", "b"}},
    {"\"a\\\" b\"", {"a\\\" b"}},
    {"\\\\\"a b\"", {"\\\\\"a b"}},
    {"a\\ b", {"a\\", "b"}},
    {"a\tb", {"a\tb"}},
    {"\x95\x5C\" x", {"\x95\x5C\" x"}},
    {"\"\x95\x5C\" y", {"\x95\x5C", "y"}},
    {"a \x95", {"a", "\x95"}},
    {"-load \"\x95\x5C\"", {"-load", "\x95\x5C"}},
};

class SplitCommandLineTest : public testing::TestWithParam<TokenCase> {};

TEST_P(SplitCommandLineTest, GivesTheTokensInOrder) {
  EXPECT_EQ(SplitCommandLine(GetParam().tail.c_str()), GetParam().tokens);
}

// With no name generator given, gtest names each case by its index in kCases.
INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLineTest, testing::ValuesIn(kCases));

}  // namespace
