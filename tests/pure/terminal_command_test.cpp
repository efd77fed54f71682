#include "launch/terminal_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrefixCase {
  std::string modulePath;
  std::string prefix;
  friend std::ostream& operator<<(std::ostream& out, const PrefixCase& c) {
    return out << testing::PrintToString(c.modulePath);
  }
};

const PrefixCase kPrefixCases[] = {
    {"C:\\Tools\\Term\\launcher.exe", "C:\\Tools\\Term\\ttermpro.exe "},
    {"", "\\ttermpro.exe "},
    {"launcher.exe", "launcher.exe\\ttermpro.exe "},
    {"C:\\launcher.exe", "C:\\ttermpro.exe "},
    // A blank in the path: quoted, so that neither the platform nor the terminal splits it.
    {"C:\\Program Files (x86)\\teraterm\\launcher.exe",
     "\"C:\\Program Files (x86)\\teraterm\\ttermpro.exe\" "},
    {"C:\\Tools\\launcher one.exe", "C:\\Tools\\ttermpro.exe "},
    // 0x95 0x5C is one character; its second byte is no separator.
    {"C:\\Tools\\\x95\x5C.exe", "C:\\Tools\\ttermpro.exe "},
    {"C:\\\x95\x5C\\launcher.exe", "C:\\\x95\x5C\\ttermpro.exe "},
    // A path cut at 260 bytes loses part of the file name, never of the directory.
    {"C:\\" + std::string(240, 'd') + "\\" + std::string(15, 'f'),
     "C:\\" + std::string(240, 'd') + "\\ttermpro.exe "},
};

class TerminalPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(TerminalPrefixTest, IsTheDirectoryAndTheProgramName) {
  EXPECT_EQ(TerminalPrefixFor(GetParam().modulePath), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalPrefixTest, testing::ValuesIn(kPrefixCases));

struct QuoteCase {
  std::string value;
  std::string quoted;
  friend std::ostream& operator<<(std::ostream& out, const QuoteCase& c) {
    return out << testing::PrintToString(c.value);
  }
};

const QuoteCase kQuoteCases[] = {
    {"", ""},
    {"ops", "ops"},
    {"ops team", "\"ops team\""},
    {"a\tb", "\"a\tb\""},
    {"a;b", "\"a;b\""},
    {"a\"b", "\"a\"\"b\""},
    {"\"a b\"", "\"\"\"a b\"\"\""},
    {"back\\slash", "back\\slash"},
    {"\x95\x5C", "\x95\x5C"},
};

class QuoteForTerminalTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForTerminalTest, QuotesOnlyWhatTheTerminalWouldSplit) {
  std::string value = GetParam().value;
  QuoteForTerminal(value);
  EXPECT_EQ(value, GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteForTerminalTest, testing::ValuesIn(kQuoteCases));

struct CommandLineCase {
  const char* name;
  LaunchRequest request;
  std::string commandLine;  // after the prefix "P "
  friend std::ostream& operator<<(std::ostream& out, const CommandLineCase& c) {
    return out << c.name;
  }
};

LaunchRequest Request(std::string protocol, std::string host, std::string user, int port,
                      bool passwordGiven = false, std::string password = "") {
  LaunchRequest request;
  request.protocol = std::move(protocol);
  request.hostName = std::move(host);
  request.userName = std::move(user);
  request.port = port;
  request.passwordGiven = passwordGiven;
  request.password = std::move(password);
  return request;
}

const CommandLineCase kCommandLineCases[] = {
    {"Typical", Request("ssh", "box", "ops", 22, true, "pw1"),
     "box:22 /ssh /user=ops /auth=password /passwd=pw1"},
    {"WorkedExample", Request("ssh", "box", "ops team", 22, true, "abc"),
     "box:22 /ssh /user=\"ops team\" /auth=password /passwd=abc"},
    {"NoPassword", Request("telnet", "box", "ops team", 23),
     "box:23 /telnet /user=\"ops team\""},
    {"NoHostNoOptions", Request("ssh", "", "ops", 22, true, "secret"), ""},
    {"EmptyProtocol", Request("", "box", "u", 22), "box:22 / /user=u"},
    {"EmptyUser", Request("ssh", "box", "", 22, true, "p"),
     "box:22 /ssh /user= /auth=password /passwd=p"},
    {"EmptyUserNoPassword", Request("ssh", "box", "", 22), "box:22 /ssh /user="},
    {"NoPort", Request("ssh", "box", "u", 0), "box:0 /ssh /user=u"},
    {"NegativePort", Request("ssh", "box", "u", -1), "box:-1 /ssh /user=u"},
    {"SmallestPort", Request("ssh", "box", "u", INT32_MIN), "box:-2147483648 /ssh /user=u"},
    {"EmptyPassword", Request("ssh", "box", "u", 22, true, ""),
     "box:22 /ssh /user=u /auth=password /passwd="},
    {"PasswordNotGivenIsNotLookedAt", Request("ssh", "box", "u", 22, false, "a b"),
     "box:22 /ssh /user=u"},
    {"PasswordWithQuoteAndBlank", Request("ssh", "box", "u", 22, true, "a\"b c"),
     "box:22 /ssh /user=u /auth=password /passwd=\"a\"\"b c\""},
    {"PasswordWithSemicolon", Request("ssh", "box", "u", 22, true, "x;y"),
     "box:22 /ssh /user=u /auth=password /passwd=\"x;y\""},
    {"UserWithQuote", Request("ssh", "box", "o\"ps", 22, true, "p"),
     "box:22 /ssh /user=\"o\"\"ps\" /auth=password /passwd=p"},
    {"HostWithBlankStaysAsItIs", Request("ssh", "a box", "u", 22), "a box:22 /ssh /user=u"},
};

class BuildTerminalCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(BuildTerminalCommandLineTest, AppendsTheOptionsToThePrefix) {
  LaunchRequest request = GetParam().request;
  EXPECT_EQ(BuildTerminalCommandLine(request, "P "), "P " + GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(Table, BuildTerminalCommandLineTest,
                         testing::ValuesIn(kCommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildTerminalCommandLine, LeavesUserAndGivenPasswordQuotedInTheRequest) {
  LaunchRequest request = Request("", "", "a b", 0, true, "c d");
  BuildTerminalCommandLine(request, "P ");
  EXPECT_EQ(request.userName, "\"a b\"");
  EXPECT_EQ(request.password, "\"c d\"");
}

}  // namespace
