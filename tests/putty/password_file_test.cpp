/*
 * Checks PasswordLine and PasswordLineFailed against one table of byte buffers. Each case gives
 * the bytes read so far, whether the file has ended, the first line expected once it is known, and
 * whether no line can ever come.
 */
#include "putty/password_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LineCase {
  const char* name;
  std::string bytes;
  // True when no more bytes will follow, so a last line without a line ending still counts as
  // whole.
  bool atEnd;
  std::optional<std::string> line;
  bool failed;  // can never give a line, however much more comes
  friend std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }
};

// Exactly kPasswordFileLimit bytes, the longest line accepted; the LineTooLong cases add one byte
// and fail.
const std::string kLongest(kPasswordFileLimit, 'p');

const LineCase kCases[] = {
    {"CrLf", "s3cret\r\nsecond line\r\n", false, "s3cret", false},
    {"Lf", "s3cret\nsecond", false, "s3cret", false},
    {"LoneCr", "s3cret\rrest", false, "s3cret", false},
    {"BlanksKept", " a b \n", false, " a b ", false},
    {"NoLineEndYet", "s3cr", false, std::nullopt, false},
    {"NoLineEndAtTheEnd", "s3cret", true, "s3cret", false},
    {"EmptyLine", "\r\n", false, "", false},
    {"EmptyFile", "", true, std::nullopt, false},
    {"NothingYet", "", false, std::nullopt, false},
    // A zero byte would cut the terminal's command line short.
    {"ZeroByteInTheLine", std::string("a\0b\n", 4), false, std::nullopt, true},
    {"ZeroByteAfterTheLine", std::string("ab\n\0", 4), false, "ab", false},
    {"LongestLine", kLongest + "\n", false, kLongest, false},
    {"LongestLineAtTheEnd", kLongest, true, kLongest, false},
    {"LineTooLong", kLongest + "p", false, std::nullopt, true},
    {"LineTooLongAtTheEnd", kLongest + "p\n", true, std::nullopt, true},
    {"DoubleByteKept", "\x95\x5C\x82\xA0\n", false, "\x95\x5C\x82\xA0", false},
};

class PasswordLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(PasswordLineTest, IsTheFirstLineOnceItIsKnown) {
  const LineCase& c = GetParam();
  EXPECT_EQ(PasswordLine(c.bytes, c.atEnd), c.line);
  EXPECT_EQ(PasswordLineFailed(c.bytes), c.failed);
}

// Each case's name field becomes its test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PasswordLineTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
