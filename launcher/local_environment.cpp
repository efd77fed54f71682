#include "launcher/local_environment.h"

#include <windows.h>

namespace {

std::uint32_t AnsiCodePage() { return GetACP(); }

std::uint32_t OemCodePage() { return GetOEMCP(); }

std::uint32_t MaxCharBytes(std::uint32_t codePage) {
  CPINFO info;
  return GetCPInfo(codePage, &info) ? info.MaxCharSize : 0;
}

}  // namespace

LocalEnvironment ReadLocalEnvironment() {
  LocalEnvironment local;
  char name[257] = {};  // UNLEN and its terminator
  DWORD size = sizeof name;
  if (GetUserNameA(name, &size)) local.userName = name;
  // PuTTY finds its agent by a window whose class and title are both "Pageant".
  local.agentRunning = FindWindowA("Pageant", "Pageant") != nullptr;
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length > 0 && length < sizeof folder) local.currentDirectory.assign(folder, length);
  local.codePages = {AnsiCodePage, OemCodePage, MaxCharBytes};
  local.keyFileHead = ReadKeyFileHead;
  return local;
}
