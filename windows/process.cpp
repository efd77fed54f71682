#include "windows/process.h"

#include <windows.h>

#include "teraterm/command_line.h"
#include "windows/user_interface.h"

namespace {

// Owns the two handles that CreateProcessA hands back: the thread's, then the process's, are
// closed when it goes.
struct ProcessInformation : PROCESS_INFORMATION {
  ProcessInformation() : PROCESS_INFORMATION{} {}
  ~ProcessInformation() {
    if (hThread != nullptr) CloseHandle(hThread);
    if (hProcess != nullptr) CloseHandle(hProcess);
  }
  ProcessInformation(const ProcessInformation&) = delete;
  ProcessInformation& operator=(const ProcessInformation&) = delete;
};

std::string ModulePath() {
  // One byte more than the capacity given, as MAX_PATH counts the terminator.
  std::string path(MAX_PATH + 1, '\0');
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), MAX_PATH);
  path.resize(length);  // 0 on failure: the terminal is then the program name alone
  return path;
}

}  // namespace

std::string TerminalProgram() { return TerminalProgramFor(ModulePath()); }

std::string TerminalCommandPrefix() { return TerminalPrefixFor(ModulePath()); }

int LaunchTerminal(std::string commandLine, int showState) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showState);
  ProcessInformation process;
  // No application name: the program path is read from the head of the command line, which is
  // quoted where it holds a blank. The terminal inherits the caller's environment and current
  // directory, as the program it stands in for would have had them.
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    return 1;
  }
  ShowMessageBox(kLaunchFailedMessage, kLaunchFailedCaption, MB_OK);
  return 0;
}
