// The real launcher.exe, staged in folders of its own and started as a caller starts it, with
// a stand-in terminal that records the command line and show state it received.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launch/process.h"
#include "registry_fixture.h"
#include "starter.h"
#include "support/terminal_reader.h"

namespace {

constexpr const char* kStandIn = "standin_terminal.exe";
constexpr int kNoShowState = -1;

struct LaunchCase {
  const char* name;
  const char* folder;        // the launcher's folder below the case's own; may hold a blank
  const char* launcherName;  // the launcher's file name in code page 932
  const char* tail;          // what follows the quoted launcher path; nullptr: nothing at all
  int showState;             // what the caller asks for; kNoShowState: nothing
  DWORD exitCode;
  const char* arguments;     // expected after the terminal's path; nullptr: no terminal starts
  WORD terminalShow;
  friend std::ostream& operator<<(std::ostream& out, const LaunchCase& c) { return out << c.name; }
};

const LaunchCase kCases[] = {
    {"EmptyTail", "plain", "launcher.exe", nullptr, kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"ShowStateMinimised", "plain", "launcher.exe", "", SW_SHOWMINNOACTIVE, 1, "",
     SW_SHOWMINNOACTIVE},
    {"ShowStateHidden", "plain", "launcher.exe", "", SW_HIDE, 1, "", SW_HIDE},
    {"DoubleByteLauncherName", "plain", "\x95\x5C.exe", "", kNoShowState, 1, "",
     SW_SHOWDEFAULT},
    {"DoubleByteFolder", "\x95\x5C", "launcher.exe", "", kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"FolderWithBlank", "with space", "launcher.exe", "", kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"TypicalLaunch", "plain", "launcher.exe", "-load \"Lab Router\" -pw s3cret", SW_SHOWNORMAL,
     1, "box:22 /ssh /user=ops /auth=password /passwd=s3cret", SW_SHOWNORMAL},
    {"TypicalLaunchFromFolderWithBlank", "with space", "launcher.exe",
     "-ssh -load \"Lab Router\" -pw s3cret", kNoShowState, 1,
     "box:22 /ssh /user=ops /auth=password /passwd=s3cret", SW_SHOWDEFAULT},
    {"NoPassword", "plain", "launcher.exe", "-load \"Lab Router\"", kNoShowState, 1,
     "box:22 /ssh /user=ops", SW_SHOWDEFAULT},
    {"SessionWithoutHostName", "plain", "launcher.exe", "-load nohost -pw s3cret", kNoShowState,
     1, "", SW_SHOWDEFAULT},
    {"PasswordWithoutSession", "plain", "launcher.exe", "-pw s3cret", kNoShowState, 1, "",
     SW_SHOWDEFAULT},
    {"SessionNotFound", "plain", "launcher.exe", "-load \"No Such Session\" -pw s3cret",
     kNoShowState, 0, nullptr, 0},
    {"QuotedUserAndPassword", "plain", "launcher.exe", "-load quoting -pw a\"b c", kNoShowState,
     1, "box:22 /ssh /user=\"ops team\" /auth=password /passwd=\"a\"\"b c\"", SW_SHOWDEFAULT},
};

void WriteTestSessions() {
  WriteLabRouterSession();
  WriteSession("nohost", {{"Protocol", REG_SZ, Text("ssh")},
                          {"UserName", REG_SZ, Text("ops")},
                          {"PortNumber", REG_DWORD, Dword(22)}});
  WriteSession("quoting", {{"Protocol", REG_SZ, Text("ssh")},
                           {"HostName", REG_SZ, Text("box")},
                           {"UserName", REG_SZ, Text("ops team")},
                           {"PortNumber", REG_DWORD, Dword(22)}});
}

class LauncherTest : public testing::TestWithParam<LaunchCase> {
 protected:
  static void SetUpTestSuite() { WriteTestSessions(); }
};

class LauncherRunTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { WriteTestSessions(); }
};

TEST_P(LauncherTest, StartsTheTerminalAsTheCallerAsked) {
  const LaunchCase& c = GetParam();
  const std::string root = FreshFolder(std::string("launch\\") + c.name);
  const auto [folder, records] =
      StageLauncher(std::string("launch\\") + c.name + "\\" + c.folder, c.launcherName);
  // A program where an unquoted path with a blank would be tried first.
  CopyFromBinaryDir(kStandIn, root, "with.exe");

  std::string commandLine = "\"" + folder + "\\" + c.launcherName + "\"";
  if (c.tail != nullptr) commandLine += std::string(" ") + c.tail;
  std::optional<WORD> showState;
  if (c.showState != kNoShowState) showState = static_cast<WORD>(c.showState);
  const Finished finished = StartAndWait(commandLine, showState);
  ASSERT_TRUE(finished.exited) << "the launcher did not end: a message box may be showing";
  EXPECT_EQ(finished.exitCode, c.exitCode);

  const std::optional<TerminalRecord> record =
      WaitForRecord(records, "ttermpro.exe", c.arguments == nullptr ? 1000 : 20000);
  EXPECT_FALSE(WaitForRecord(records, "with.exe", 0)) << "the decoy ran";
  if (c.arguments == nullptr) {
    EXPECT_FALSE(record) << "a terminal was started";
    EXPECT_EQ(FindWindowA(nullptr, kLaunchFailedCaption), nullptr);
    return;
  }
  ASSERT_TRUE(record) << "the terminal was not started";
  const std::string program = folder + "\\ttermpro.exe";
  const bool quoted = program.find(' ') != std::string::npos;
  EXPECT_EQ(record->commandLine,
            (quoted ? "\"" + program + "\" " : program + " ") + c.arguments);
  EXPECT_EQ(record->flags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
  EXPECT_EQ(record->showWindow, c.terminalShow);
}

INSTANTIATE_TEST_SUITE_P(Table, LauncherTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the terminal reads back, by its own splitting rules, is the password the caller gave.
TEST_F(LauncherRunTest, PasswordWithQuoteAndBlankReachesTheTerminalIntact) {
  const auto [folder, records] = StageLauncher("password");
  // The tokenizer leaves an unterminated quoted stretch open: the token is a"b c.
  const Finished finished =
      StartAndWait(folder + "\\launcher.exe -load quoting -pw a\"b;c d", std::nullopt);
  ASSERT_TRUE(finished.exited);
  const std::optional<TerminalRecord> record = WaitForRecord(records, "ttermpro.exe", 20000);
  ASSERT_TRUE(record);
  const auto arguments = ReadTerminalArguments(record->commandLine);
  ASSERT_GE(arguments.size(), 2u);
  EXPECT_EQ(arguments[1], "box:22");
  EXPECT_EQ(FindTerminalOption(arguments, "/user="), "ops team");
  EXPECT_EQ(FindTerminalOption(arguments, "/passwd="), "a\"b;c d");
}

TEST_F(LauncherRunTest, WritesNothing) {
  const auto [folder, records] = StageLauncher("nowrite");
  std::vector<std::string> registryBefore;
  SnapshotKey(HKEY_CURRENT_USER, "", registryBefore);
  const std::vector<std::string> filesBefore = FolderSnapshot(folder);

  const Finished finished = StartAndWait(
      "\"" + folder + "\\launcher.exe\" -load \"Lab Router\" -pw s3cret", std::nullopt);
  ASSERT_TRUE(finished.exited);
  EXPECT_EQ(finished.exitCode, 1u);
  ASSERT_TRUE(WaitForRecord(records, "ttermpro.exe", 20000));

  std::vector<std::string> registryAfter;
  SnapshotKey(HKEY_CURRENT_USER, "", registryAfter);
  EXPECT_EQ(registryAfter, registryBefore);
  EXPECT_EQ(FolderSnapshot(folder), filesBefore);
}

// With no terminal beside it, the launcher says so in one box and ends with 0 once the user
// has dismissed it.
TEST(LauncherFailure, MissingTerminalShowsTheMessageBoxAndGivesZero) {
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_SKIP() << "no display: run the tests under xvfb-run to see the box";
  }
  const std::string folder = StageLauncher("failure", "launcher.exe", false).folder;
  HANDLE launcher = StartProcess("\"" + folder + "\\launcher.exe\" -pw x");
  ASSERT_NE(launcher, nullptr);

  const std::optional<MessageBoxSeen> box = DismissMessageBox(kLaunchFailedCaption, 20000);
  ASSERT_TRUE(box) << "no message box appeared";
  EXPECT_EQ(box->caption, "PuTTY command line interface proxy for TeraTerm");
  EXPECT_EQ(box->text, kLaunchFailedMessage);
  ASSERT_EQ(WaitForSingleObject(launcher, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  GetExitCodeProcess(launcher, &exitCode);
  CloseHandle(launcher);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(FindWindowA(nullptr, kLaunchFailedCaption), nullptr) << "a second box appeared";
}

// The message's bytes: two lines of 28 and 48 bytes in code page 932, one line feed between.
TEST(LauncherFailure, MessageIsTwoJapaneseLines) {
  const std::string message = kLaunchFailedMessage;
  ASSERT_EQ(message.size(), 77u);
  EXPECT_EQ(message.find('\n'), 28u);
  EXPECT_EQ(message.find('\r'), std::string::npos);
  const UINT codePage = 932;
  wchar_t wide[128] = {};
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, message.data(),
                                         static_cast<int>(message.size()), wide, 128);
  EXPECT_EQ(std::wstring(wide, length),
            L"TeraTerm\u306e\u5b9f\u884c\u306b\u5931\u6557\u3057\u305f\u3088\u3002\n"
            L"TeraTerm\u306e\u5b9f\u884c\u30d5\u30a1\u30a4\u30eb\u3068\u540c\u3058"
            L"\u30d5\u30a9\u30eb\u30c0\u306b\u5165\u308c\u3066\u306d\u3002");
}

}  // namespace
