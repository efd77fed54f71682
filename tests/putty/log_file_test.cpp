#include "putty/log_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LogCase {
  std::string pattern;
  std::string host;
  std::vector<LogNamePart> parts;
  friend std::ostream& operator<<(std::ostream& out, const LogCase& c) {
    return out << testing::PrintToString(c.pattern) << " for " << testing::PrintToString(c.host);
  }
};

LogNamePart Text(std::string text) { return {LogField::kText, std::move(text)}; }
const LogNamePart kHost = {LogField::kHost, {}};
const LogNamePart kPort = {LogField::kPort, {}};

const LogCase kLogCases[] = {
    {"C:\\logs\\&H-&P.log", "box", {Text("C:\\logs\\"), kHost, Text("-"), kPort, Text(".log")}},
    // What an '&' brings in holds nothing Windows forbids in a file name: the character after
    // an '&' that is no code, and the host's name, which then comes as text.
    {"C:\\logs\\a&\\b.log", "box", {Text("C:\\logs\\a&.b.log")}},
    {"C:\\logs\\&<&>&:&\"&/&|&?&*.log", "box", {Text("C:\\logs\\&.&.&.&.&.&.&.&..log")}},
    {"C:\\logs\\&H.log", "fe80::1", {Text("C:\\logs\\fe80..1.log")}},
    {"C:\\logs\\&h.log", "a|b", {Text("C:\\logs\\a.b.log")}},
    // Bytes outside an '&'-sequence stay, whatever they are.
    {"C:\\lo:gs\\a*.log", "box", {Text("C:\\lo:gs\\a*.log")}},
    {"C:\\logs\\&&\\x.log", "box", {Text("C:\\logs\\&\\x.log")}},
    // A name on a drive stands as it is, also one relative to that drive's own folder.
    {"D:x.log", "box", {Text("D:x.log")}},
    {"D:\\x.log", "box", {Text("D:\\x.log")}},
    {"x.log", "box", {Text("C:\\cwd\\x.log")}},
    {"1:x.log", "box", {Text("C:\\cwd\\1:x.log")}},
};

class ReadLogFileNameTest : public testing::TestWithParam<LogCase> {};

TEST_P(ReadLogFileNameTest, AsPuttyNamesTheFile) {
  EXPECT_EQ(ReadLogFileName(GetParam().pattern, "C:\\cwd", GetParam().host), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadLogFileNameTest, testing::ValuesIn(kLogCases));

}  // namespace
