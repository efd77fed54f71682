// The real launcher.exe at the edges of what a caller can hand it: the longest command line
// Windows allows, a session name longer than any registry key name, a password or user name
// longer than the terminal keeps, and bytes that are not valid code page 932.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "windows/process.h"
#include "registry_fixture.h"
#include "starter.h"
#include "tests/support/terminal_reader.h"

namespace {

// CreateProcessA takes at most 32,767 characters, the terminating NUL included.
constexpr std::size_t kLongestCommandLine = 32766;

enum class Ends { kTerminalStarted, kSilently, kWithMessageBox };

// What the terminal reads from its command line.
struct Terminal {
  std::optional<std::string> host;
  std::vector<std::string> options;
};

const Terminal kNoConnection = {std::nullopt, {}};

// The terminal as the saved session "Lab Router" makes it, without a password.
const Terminal kLabRouter = {"box:22", {"/ssh", "/user=ops"}};

Terminal LabRouterWithPassword(const std::string& password) {
  return {"box:22", {"/ssh", "/user=ops", "/auth=password", "/passwd=" + password}};
}

// The terminal keeps at most 259 bytes of a user name or password and cuts the rest without a
// word; left out instead, it asks for them.
const std::string kLongestLogIn(259, 'p');
const std::string kLogInTooLong(260, 'p');

// No DNS name is longer than this; a longer host is no host name (well within the 511 bytes
// of a word that the terminal reads whole).
const std::string kLongestHost(255, 'h');
const std::string kHostTooLong(256, 'h');

struct LimitCase {
  const char* name;
  std::string tail;
  std::string fill;  // repeated after the tail up to the longest command line; empty: none
  Ends ends;
  std::optional<Terminal> terminal;  // what it reads, when it starts; nullopt: not looked at
  // In place of fill: the n-th piece, for pieces that must differ.
  std::string (*fillPiece)(std::size_t n) = nullptr;
  friend std::ostream& operator<<(std::ostream& out, const LimitCase& c) { return out << c.name; }
};

const LimitCase kCases[] = {
    {"LongestCommandLine", "-pw ", "p", Ends::kTerminalStarted, kNoConnection},
    {"LongestCommandLineStartsTheTerminalWithoutThePassword", "-load \"Lab Router\" -pw ", "p",
     Ends::kTerminalStarted, kLabRouter},
    // Each forwarding grows on its way to the terminal: its command line would be longer than
    // any the system takes, and the terminal cannot be started. Each listens on a port of its
    // own, since a later forwarding on the same port replaces the earlier.
    {"LongestCommandLineOfForwardingsTooLongForTheTerminal", "-load \"Lab Router\"", "",
     Ends::kWithMessageBox, std::nullopt,
     [](std::size_t n) { return " -L " + std::to_string(10000 + n) + ":h:80"; }},
    {"PasswordOf30000Bytes", "-load \"Lab Router\" -pw " + std::string(30000, 'p'), "",
     Ends::kTerminalStarted, kLabRouter},
    // Unterminated, the quoted stretch runs to the end: the password is every blank and the x.
    {"PasswordOf20000BytesWithBlanks",
     "-load \"Lab Router\" -pw \"" + std::string(20000, ' ') + "x", "", Ends::kTerminalStarted,
     kLabRouter},
    {"PasswordOf259Bytes", "-load \"Lab Router\" -pw " + kLongestLogIn, "",
     Ends::kTerminalStarted, LabRouterWithPassword(kLongestLogIn)},
    {"PasswordOf260Bytes", "-load \"Lab Router\" -pw " + kLogInTooLong, "",
     Ends::kTerminalStarted, kLabRouter},
    {"UserNameOf259Bytes", "-load \"Lab Router\" -l " + kLongestLogIn, "",
     Ends::kTerminalStarted, Terminal{"box:22", {"/ssh", "/user=" + kLongestLogIn}}},
    {"UserNameOf260Bytes", "-load \"Lab Router\" -l " + kLogInTooLong + " -pw x", "",
     Ends::kTerminalStarted, Terminal{"box:22", {"/ssh"}}},
    {"HostOf255Bytes", "-ssh -l ops " + kLongestHost, "", Ends::kTerminalStarted,
     Terminal{kLongestHost + ":22", {"/ssh", "/user=ops"}}},
    // No host name: the terminal asks where to go instead.
    {"HostOf256Bytes", "-ssh -l ops " + kHostTooLong, "", Ends::kTerminalStarted,
     kNoConnection},
    {"SessionNameOf30000Blanks", "-load \"" + std::string(30000, ' ') + "\" -pw x", "",
     Ends::kSilently, std::nullopt},
    // The command line reaches the launcher through Unicode: a lone lead byte arrives as a
    // whole character (taking the byte after it along) or not at all. Either way the run ends
    // the same.
    {"LoneLeadByteAtTheEnd", "-load \"Lab Router\" -pw x\x81", "", Ends::kTerminalStarted,
     std::nullopt},
    {"LoneLeadByteBeforeQuote", "-pw \x81\" -load \"Lab Router\"", "", Ends::kTerminalStarted,
     std::nullopt},
    {"LoneLeadByteInSessionName", "-load \"No Such\x81\" -pw x", "", Ends::kSilently,
     std::nullopt},
};

// Options as a failure message shows them: long ones by their head and size.
std::string Summary(const std::vector<std::string>& options) {
  std::string summary;
  for (const std::string& option : options) {
    summary += option.size() <= 60 ? option
                                   : option.substr(0, 60) + "...(" +
                                         std::to_string(option.size()) + " bytes)";
    summary += ' ';
  }
  return summary;
}

class LimitsTest : public testing::TestWithParam<LimitCase> {
 protected:
  static void SetUpTestSuite() { WriteLabRouterSession(); }
};

TEST_P(LimitsTest, EndsAsForAnyOtherInput) {
  const LimitCase& c = GetParam();
  if (c.ends == Ends::kWithMessageBox && GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_SKIP() << "no display: run the tests under xvfb-run to see the box";
  }
  const auto [folder, records] = StageLauncher(std::string("limits\\") + c.name);

  std::string commandLine = "\"" + folder + "\\launcher.exe\" " + c.tail;
  if (!c.fill.empty() || c.fillPiece != nullptr) {
    for (std::size_t n = 0; commandLine.size() < kLongestCommandLine; ++n) {
      commandLine += c.fillPiece != nullptr ? c.fillPiece(n) : c.fill;
    }
    commandLine.resize(kLongestCommandLine);
  }
  HANDLE launcher = StartProcess(commandLine);
  ASSERT_NE(launcher, nullptr) << "the caller could not start the launcher";
  if (c.ends == Ends::kWithMessageBox) {
    const std::optional<MessageBoxSeen> box = DismissMessageBox(kLaunchFailedCaption, 20000);
    ASSERT_TRUE(box) << "no message box appeared";
    EXPECT_EQ(box->text, kLaunchFailedMessage);
  }
  const bool ended = WaitForSingleObject(launcher, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(launcher, 99);
  DWORD exitCode = 99;
  GetExitCodeProcess(launcher, &exitCode);
  CloseHandle(launcher);
  ASSERT_TRUE(ended) << "the launcher did not end: a message box may be showing";
  EXPECT_EQ(exitCode, c.ends == Ends::kTerminalStarted ? 1u : 0u);

  const std::optional<TerminalRecord> record = WaitForRecord(
      records, "ttermpro.exe", c.ends == Ends::kTerminalStarted ? 20000 : 500);
  ASSERT_EQ(record.has_value(), c.ends == Ends::kTerminalStarted);
  if (c.terminal) {
    const TerminalReading reading = ReadTerminalCommandLine(record->commandLine);
    EXPECT_TRUE(reading.host == c.terminal->host)
        << "read: " << Summary({reading.host.value_or("(none)")})
        << "\nexpected: " << Summary({c.terminal->host.value_or("(none)")});
    EXPECT_TRUE(reading.options == c.terminal->options)
        << "read: " << Summary(reading.options)
        << "\nexpected: " << Summary(c.terminal->options);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LimitsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
