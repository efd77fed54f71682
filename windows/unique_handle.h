#pragma once

// The owners of a Win32 handle and of a mapped view: let go once, when the owner goes. Windows
// builds only.

#include <windows.h>

#include <memory>

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Holds a handle that is open: never INVALID_HANDLE_VALUE, which the caller turns into null.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct ViewUnmapper {
  void operator()(void* view) const { UnmapViewOfFile(view); }
};

// Holds a view of a file mapping, unmapped once, when the owner goes.
using UniqueView = std::unique_ptr<void, ViewUnmapper>;
