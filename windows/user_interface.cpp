#include "windows/user_interface.h"

#include <windows.h>

#include "windows/user32.h"

// USER32 is loaded for this call alone and freed on return; 0 when it or MessageBoxA is missing.
int ShowMessageBox(const char* text, const char* caption, unsigned flags) {
  const UniqueModule user32 = LoadUser32();
  if (!user32) return 0;
  const auto messageBox = FindExport<decltype(MessageBoxA)>(user32, "MessageBoxA");
  return messageBox != nullptr ? messageBox(nullptr, text, caption, flags) : 0;
}
