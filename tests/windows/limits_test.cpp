// The real launcher.exe at the edges of what a caller can hand it: the longest command line
// Windows allows, a session name longer than any registry key name, a long password and bytes
// that are not valid code page 932.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launch/process.h"
#include "registry_fixture.h"
#include "starter.h"
#include "support/terminal_reader.h"

namespace {

// CreateProcessA takes at most 32,767 characters, the terminating NUL included.
constexpr std::size_t kLongestCommandLine = 32766;

// Fills the tail's end with password bytes, up to the longest command line.
constexpr const char* kFillToLimit = "\x01";

enum class Ends { kTerminalStarted, kSilently, kWithMessageBox };

struct LimitCase {
  const char* name;
  std::string tail;
  Ends ends;
  std::optional<std::string> password;  // what the terminal must read back, when it starts
  friend std::ostream& operator<<(std::ostream& out, const LimitCase& c) { return out << c.name; }
};

const LimitCase kCases[] = {
    {"LongestCommandLine", std::string("-pw ") + kFillToLimit, Ends::kTerminalStarted,
     std::nullopt},
    {"LongestCommandLineTooLongForTheTerminal",
     std::string("-load \"Lab Router\" -pw ") + kFillToLimit, Ends::kWithMessageBox,
     std::nullopt},
    {"PasswordOf30000Bytes", "-load \"Lab Router\" -pw " + std::string(30000, 'p'),
     Ends::kTerminalStarted, std::string(30000, 'p')},
    // Unterminated, the quoted stretch runs to the end: the password is every blank and the x.
    {"PasswordOf20000BytesWithBlanks", "-load \"Lab Router\" -pw \"" + std::string(20000, ' ') + "x",
     Ends::kTerminalStarted, std::string(20000, ' ') + "x"},
    {"SessionNameOf30000Blanks", "-load \"" + std::string(30000, ' ') + "\" -pw x",
     Ends::kSilently, std::nullopt},
    // The command line reaches the launcher through Unicode: a lone lead byte arrives as a
    // whole character (taking the byte after it along) or not at all. Either way the run ends
    // the same.
    {"LoneLeadByteAtTheEnd", "-load \"Lab Router\" -pw x\x81", Ends::kTerminalStarted,
     std::nullopt},
    {"LoneLeadByteBeforeQuote", "-pw \x81\" -load \"Lab Router\"", Ends::kTerminalStarted,
     std::nullopt},
    {"LoneLeadByteInSessionName", "-load \"No Such\x81\" -pw x", Ends::kSilently,
     std::nullopt},
};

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
  if (commandLine.back() == kFillToLimit[0]) {
    commandLine.pop_back();
    commandLine.resize(kLongestCommandLine, 'p');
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
  if (c.password) {
    EXPECT_EQ(FindTerminalOption(ReadTerminalArguments(record->commandLine), "/passwd="),
              *c.password);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LimitsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
