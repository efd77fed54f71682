#include "windows/user_interface.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace {

struct ModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// USER32 is one of the known DLLs that Windows always loads from its own folder, never from
// the launcher's or the current one.
UniqueModule LoadUser32() { return UniqueModule(LoadLibraryA("user32.dll")); }

template <typename Function>
Function* Find(const UniqueModule& module, const char* name) {
  // FARPROC is a function pointer of another type; the cast through void(*)() says so.
  return reinterpret_cast<Function*>(
      reinterpret_cast<void (*)()>(GetProcAddress(module.get(), name)));
}

}  // namespace

int ShowMessageBox(const char* text, const char* caption, unsigned flags) {
  const UniqueModule user32 = LoadUser32();
  if (!user32) return 0;
  const auto messageBox = Find<decltype(MessageBoxA)>(user32, "MessageBoxA");
  return messageBox != nullptr ? messageBox(nullptr, text, caption, flags) : 0;
}

bool WindowExists(const char* className, const char* windowName) {
  const UniqueModule user32 = LoadUser32();
  if (!user32) return false;
  const auto findWindow = Find<decltype(FindWindowA)>(user32, "FindWindowA");
  return findWindow != nullptr && findWindow(className, windowName) != nullptr;
}
