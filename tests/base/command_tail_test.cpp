#include "base/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TailCase {
  const char* commandLine;
  std::string tail;
  friend std::ostream& operator<<(std::ostream& out, const TailCase& c) {
    return out << testing::PrintToString(std::string(c.commandLine));
  }
};

const TailCase kCases[] = {
    {"launcher.exe -load x", "-load x"},
    {"launcher.exe", ""},
    {"", ""},
    {"\"C:\\Program Files\\launcher.exe\" -pw a b", "-pw a b"},
    {"\"C:\\a b\\launcher.exe\"-load x", "x"},
    {"C:\\a\" b\"\\launcher.exe x", "x"},
    {"\"unterminated name x", ""},
    {"launcher.exe \t  \t-load x  ", "-load x  "},
    {"launcher.exe\t-load", "-load"},
    {"launcher.exe \x01\x1F" "x", "x"},
    // Double-byte program names: 0xB1 is a single-byte katakana, 0x95 0x5C one character.
    {"\xB1.exe x1", "x1"},
    {"\x95\x5C.exe x2", "x2"},
    {"\"C:\\\x95\x5C\\l.exe\" x3", "x3"},
    // A lead byte takes the byte after it, so 0x81 0x20 is no separator.
    {"a\x81 b c", "c"},
};

class CommandTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, CutsTheProgramNameAndTheWhiteSpaceAfterIt) {
  EXPECT_EQ(CommandTail(GetParam().commandLine), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandTailTest, testing::ValuesIn(kCases));

TEST(CommandTail, MissingCommandLineGivesAnEmptyTail) {
  ASSERT_NE(CommandTail(nullptr), nullptr);
  EXPECT_STREQ(CommandTail(nullptr), "");
}

}  // namespace
