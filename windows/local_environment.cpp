/*
 * Gathers the Windows readers of the user's name, the current folder, the code pages, key-file
 * heads, agent keys and the terminal's major version into two environments. Each is handed over as
 * a function, not a value, so nothing is read until it is called.
 */
#include "windows/local_environment.h"

#include <windows.h>

#include "windows/file_version.h"
#include "windows/key_file.h"
#include "windows/pageant.h"
#include "windows/pipe_agent.h"
#include "windows/process.h"

namespace {

std::string UserName() {
  char name[257] = {};  // UNLEN and its terminator
  DWORD size = sizeof name;
  return GetUserNameA(name, &size) ? name : "";
}

std::string CurrentDirectory() {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  // Empty on failure and also when the folder does not fit, since the call then returns the size
  // it needs instead of the length.
  return length > 0 && length < sizeof folder ? std::string(folder, length) : "";
}

std::uint32_t AnsiCodePage() { return GetACP(); }

std::uint32_t OemCodePage() { return GetOEMCP(); }

std::uint32_t MaxCharBytes(std::uint32_t codePage) {
  CPINFO info;
  return GetCPInfo(codePage, &info) ? info.MaxCharSize : 0;
}

// The major version of the terminal that the launcher starts, from the file's version resource.
std::optional<std::uint32_t> TerminalMajorVersion() {
  const std::optional<FileVersion> version = ReadFileVersion(TerminalProgram());
  if (!version) return std::nullopt;
  return version->Major();
}

}  // namespace

LocalEnvironment WindowsEnvironment() {
  return {UserName, CurrentDirectory, {AnsiCodePage, OemCodePage, MaxCharBytes}, ReadKeyFileHead};
}

TerminalEnvironment WindowsTerminalEnvironment() {
  return {PageantKeys, PipeAgentKeys, TerminalMajorVersion};
}
