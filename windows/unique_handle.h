#pragma once

// The one owner of a Win32 handle: closed once, when the owner goes. Windows builds only.

#include <windows.h>

#include <memory>

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Holds a handle that is open: never INVALID_HANDLE_VALUE, which the caller turns into null.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;
