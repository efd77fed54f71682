#include "launcher/local_environment.h"

#include <windows.h>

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
  return local;
}
