// Every registry key, file and process handle that the real launcher.exe opens, it closes, each
// once: read from Wine's relay trace of real runs. The test's standard error is the trace file
// (RELAY_TRACE), which the launcher inherits.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "windows/process.h"
#include "registry_fixture.h"
#include "relay_trace.h"
#include "standin_agent.h"
#include "starter.h"

namespace {

struct AccountingCase {
  const char* name;
  const char* tail;
  bool terminalPresent;
  int opensTried;        // the store's key, then each key name the session may have
  int keysOpened;        // the store's key, and the session's when it exists
  bool processCreated;
  DWORD exitCode;
  int fileOpensTried = 0;  // the key file's
  int filesOpened = 0;
  bool agentLookedFor = false;
  bool agentAnswers = false;  // a stand-in agent's window is there and answers
  // Looked for with no window there, the terminal's version is read, and for a terminal of
  // version 5 or none the pipe's agent is asked: OpenSSH's pipe, not there, or this one.
  const char* terminal = "standin_terminal.exe";
  std::optional<std::string> pipeAnswer = std::nullopt;  // none served; "": never answers
  friend std::ostream& operator<<(std::ostream& out, const AccountingCase& c) {
    return out << c.name;
  }
};

const AccountingCase kCases[] = {
    {"Found", "-load accounting -pw x", true, 2, 2, true, 1},
    {"NotFound", "-load missing -pw x", true, 2, 1, false, 0},
    // PuTTY's key name first ("My%2520Accounting"), then the name as it was given.
    {"FoundUnderTheNameAsGiven", "-load My%20Accounting -pw x", true, 3, 2, true, 1},
    {"NotFoundUnderEitherName", "-load My%20Missing -pw x", true, 3, 1, false, 0},
    // A host word without "-load" starts from "Default Settings", which is not there.
    {"HostWordWithoutDefaultSettings", "-pw x box", true, 2, 1, true, 1},
    {"FailedStart", "-load accounting -pw x", false, 2, 2, false, 0},
    {"NoSession", "-pw x", true, 0, 0, true, 1},
    // A key file is read, with a password too; one named like a pipe is not. A key file that
    // cannot be loaded is passed over, and the agent's window then decides.
    {"KeyFileRead", "-load accounting -i C:\\launcher-accounting.ppk", true, 2, 2, true, 1, 1, 1},
    {"KeyFileMissing", "-load accounting -i C:\\launcher-missing.ppk", true, 2, 2, true, 1, 1,
     0, true},
    {"KeyFileWithPassword", "-load accounting -pw x -i C:\\launcher-accounting.ppk", true, 2,
     2, true, 1, 1, 1},
    {"KeyFileNamedLikeAPipe", "-load accounting -i \\\\.\\pipe\\key", true, 2, 2, true, 1, 0,
     0, true},
    // Neither password nor key file: the agent's window decides, and USER32 is loaded for it.
    {"AgentLookedFor", "-load accounting", true, 2, 2, true, 1, 0, 0, true},
    // Asked for its keys: the user's token and the shared memory are closed, the view unmapped.
    {"AgentAsked", "-load accounting", true, 2, 2, true, 1, 0, 0, true, true},
    // No window: the terminal's file is mapped for its version, then the pipe's agent asked;
    // its pipe and event are closed however the exchange ends.
    {"PipeAnswers", "-load accounting", true, 2, 2, true, 1, 0, 0, true, false,
     "standin_terminal_5.exe", StandinAgent::IdentitiesAnswer({"key"}, 1)},
    {"PipeNeverAnswers", "-load accounting", true, 2, 2, true, 1, 0, 0, true, false,
     "standin_terminal_5.exe", ""},
    {"PipeAnswersTooMuch", "-load accounting", true, 2, 2, true, 1, 0, 0, true, false,
     "standin_terminal_5.exe", std::string("\x7f\xff\xff\xff", 4)},
    {"TeraTerm4AsksNoPipe", "-load accounting", true, 2, 2, true, 1, 0, 0, true, false,
     "standin_terminal_4.exe", StandinAgent::IdentitiesAnswer({"key"}, 1)},
};

constexpr const char* kAccountingPipe = "\\\\.\\pipe\\launcher-accounting-agent";

std::string TraceText() {
  const char* path = std::getenv("RELAY_TRACE");
  if (path == nullptr) return {};
  std::string windowsPath = std::string("Z:") + path;
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  std::ifstream file(windowsPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Where launcher.exe lies in memory: its preferred base, as it is not relocated.
std::pair<std::uint32_t, std::uint32_t> ImageRange(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
  return {nt->OptionalHeader.ImageBase,
          nt->OptionalHeader.ImageBase + nt->OptionalHeader.SizeOfImage};
}

int Count(const std::vector<RelayCall>& calls, const std::string& function,
          std::optional<std::uint32_t> result = std::nullopt) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const RelayCall& call) {
    return call.function == function && (!result || call.result == *result);
  }));
}

class AccountingTest : public testing::TestWithParam<AccountingCase> {};

TEST_P(AccountingTest, ClosesEverythingItOpensOnce) {
  const AccountingCase& c = GetParam();
  if (std::getenv("RELAY_TRACE") == nullptr) GTEST_SKIP() << "RELAY_TRACE not set";
  DeleteStore();
  HANDLE key = CreateFileA("C:\\launcher-accounting.ppk", GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(key, INVALID_HANDLE_VALUE);
  constexpr char kHead[] = "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\n";
  DWORD written = 0;
  WriteFile(key, kHead, sizeof kHead - 1, &written, nullptr);
  CloseHandle(key);
  WriteSession("accounting", {{"HostName", REG_SZ, Text("box")}});
  WriteSession("My%20Accounting", {{"HostName", REG_SZ, Text("box")}});
  const std::string folder =
      StageLauncher(std::string("accounting\\") + c.name, "launcher.exe", false).folder;
  if (c.terminalPresent) CopyFromBinaryDir(c.terminal, folder, "ttermpro.exe");
  std::optional<StandinPipeAgent> pipe;
  SetEnvironmentVariableA("SSH_AUTH_SOCK", nullptr);
  if (c.pipeAnswer) {
    pipe.emplace(kAccountingPipe, *c.pipeAnswer);
    ASSERT_TRUE(pipe->running());
    SetEnvironmentVariableA("SSH_AUTH_SOCK", kAccountingPipe);
  }

  std::optional<StandinAgent> agent;
  if (c.agentAnswers) {
    if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
      GTEST_SKIP() << "no display: run the tests under xvfb-run to make the agent's window";
    }
    agent.emplace(StandinAgent::Behaviour::kHoldsKeys, std::vector<std::string>{"key"});
    ASSERT_TRUE(agent->running());
  }

  SetEnvironmentVariableA("WINEDEBUG", "+pid,+relay");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + folder + "\\launcher.exe\" " + c.tail;
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA("WINEDEBUG", "-all");
  SetEnvironmentVariableA("SSH_AUTH_SOCK", nullptr);
  ASSERT_TRUE(started);
  if (!c.terminalPresent && GetEnvironmentVariableA("DISPLAY", nullptr, 0) != 0) {
    EXPECT_TRUE(DismissMessageBox(kLaunchFailedCaption, 20000));
  }
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, c.exitCode);

  const auto [start, end] = ImageRange(folder + "\\launcher.exe");
  const std::vector<RelayCall> calls = CallsFromImage(TraceText(), process.dwProcessId, start, end);
  ASSERT_GT(Count(calls, "GetModuleFileNameA") + Count(calls, "RegOpenKeyExA"), 0)
      << "no trace of the launcher's calls";

  EXPECT_EQ(Count(calls, "RegOpenKeyExA"), c.opensTried);
  EXPECT_EQ(Count(calls, "RegOpenKeyExA", ERROR_SUCCESS), c.keysOpened);
  EXPECT_EQ(Count(calls, "RegCloseKey"), c.keysOpened);
  EXPECT_EQ(Count(calls, "RegCloseKey", ERROR_SUCCESS), c.keysOpened);
  std::vector<std::string> closedKeys;
  for (const RelayCall& call : calls) {
    if (call.function == "RegCloseKey") closedKeys.push_back(call.firstArgument);
  }
  std::vector<std::string> distinct = closedKeys;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a key closed twice";
  if (c.keysOpened == 2) {
    // The session's key, the one read from, is closed before the store's, its parent.
    const auto query = std::find_if(calls.begin(), calls.end(), [](const RelayCall& call) {
      return call.function == "RegQueryValueExA";
    });
    ASSERT_NE(query, calls.end());
    EXPECT_EQ(closedKeys.front(), query->firstArgument);
  }

  // A failed start is a start tried.
  const bool startTried = c.processCreated || !c.terminalPresent;
  EXPECT_EQ(Count(calls, "CreateProcessA"), startTried ? 1 : 0);
  // With no window, the terminal's file is opened and mapped for its version (its file and
  // mapping closed, its view unmapped), then, but for TeraTerm 4, the pipe's agent is asked:
  // connected to or not, and when connected, its pipe and the event for its time-out closed.
  const int versionRead = c.agentLookedFor && !c.agentAnswers ? 1 : 0;
  const bool pipeAsked = versionRead && std::string(c.terminal) != "standin_terminal_4.exe";
  const int pipeOpened = pipeAsked && c.pipeAnswer ? 1 : 0;
  EXPECT_EQ(Count(calls, "CreateFileA"), c.fileOpensTried + versionRead + (pipeAsked ? 1 : 0));
  EXPECT_EQ(Count(calls, "CreateFileA", 0xFFFFFFFF),
            c.fileOpensTried - c.filesOpened + (pipeAsked ? 1 - pipeOpened : 0));
  EXPECT_EQ(Count(calls, "CreateEventA"), pipeOpened);
  EXPECT_EQ(Count(calls, "WriteFile"), pipeOpened);
  EXPECT_EQ(Count(calls, "CancelIo"), pipeOpened && c.pipeAnswer->empty() ? 1 : 0);
  const int handles = (c.processCreated ? 2 : 0) + c.filesOpened + (c.agentAnswers ? 2 : 0) +
                      2 * versionRead + 2 * pipeOpened;
  EXPECT_EQ(Count(calls, "CloseHandle"), handles);
  EXPECT_EQ(Count(calls, "CloseHandle", TRUE), handles);
  EXPECT_EQ(Count(calls, "MessageBoxA"), c.terminalPresent ? 0 : 1);
  EXPECT_EQ(Count(calls, "FindWindowA"), c.agentLookedFor ? 1 : 0);
  const int asked = c.agentAnswers ? 1 : 0;
  EXPECT_EQ(Count(calls, "OpenProcessToken"), asked);
  EXPECT_EQ(Count(calls, "CreateFileMappingA"), asked + versionRead);
  EXPECT_EQ(Count(calls, "MapViewOfFile"), asked + versionRead);
  EXPECT_EQ(Count(calls, "UnmapViewOfFile", TRUE), asked + versionRead);
  EXPECT_EQ(Count(calls, "SendMessageTimeoutA"), asked);
  if (agent) {
    EXPECT_EQ(agent->requestsSeen(), 1);
  }
  if (pipe) {
    EXPECT_EQ(pipe->connections(), pipeOpened);
  }
  // USER32 is loaded only for the box or the agent's window, and let go of each time.
  const int user32Loads = (c.terminalPresent ? 0 : 1) + (c.agentLookedFor ? 1 : 0);
  EXPECT_EQ(Count(calls, "LoadLibraryA"), user32Loads);
  EXPECT_EQ(Count(calls, "FreeLibrary"), user32Loads);
  EXPECT_EQ(Count(calls, "FreeLibrary", TRUE), user32Loads);
}

INSTANTIATE_TEST_SUITE_P(Table, AccountingTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
