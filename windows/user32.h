#pragma once

// USER32, loaded by the calls that need it and let go of when they are done: a run that shows
// no box and asks no agent never loads it, and starts sooner. Windows builds only.

#include <windows.h>

#include <memory>
#include <type_traits>

struct ModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// USER32 is one of the known DLLs that Windows always loads from its own folder, never from
// the launcher's or the current one.
inline UniqueModule LoadUser32() { return UniqueModule(LoadLibraryA("user32.dll")); }

// The module's function of that name, typed as the declaration Function; null when missing.
template <typename Function>
Function* FindExport(const UniqueModule& module, const char* name) {
  // FARPROC is a function pointer of another type; the cast through void(*)() says so.
  return reinterpret_cast<Function*>(
      reinterpret_cast<void (*)()>(GetProcAddress(module.get(), name)));
}
