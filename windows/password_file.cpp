#include "windows/password_file.h"

#include <windows.h>

#include "putty/password_file.h"
#include "windows/unique_handle.h"

namespace {

// Opened once, for reading only. A pipe whose every instance is busy is waited for within the
// time left.
UniqueHandle OpenForReading(const std::string& path, ULONGLONG deadline) {
  for (;;) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return UniqueHandle(handle);
    const ULONGLONG now = GetTickCount64();
    if (GetLastError() != ERROR_PIPE_BUSY || now >= deadline) return nullptr;
    WaitNamedPipeA(path.c_str(), static_cast<DWORD>(deadline - now));
  }
}

}  // namespace

std::optional<std::string> ReadPasswordFile(const std::string& path) {
  const ULONGLONG deadline = GetTickCount64() + kPasswordFileWaitMs;
  const UniqueHandle file = OpenForReading(path, deadline);
  if (!file) return std::nullopt;
  const DWORD type = GetFileType(file.get());
  // A console or other device could keep the launcher waiting for ever.
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) return std::nullopt;

  std::string bytes;
  char buffer[4096];
  for (;;) {
    DWORD want = sizeof buffer;
    if (type == FILE_TYPE_PIPE) {
      // Polled, so that a writer that never writes cannot hold the launcher.
      DWORD available = 0;
      if (!PeekNamedPipe(file.get(), nullptr, 0, nullptr, &available, nullptr)) {
        return PasswordLine(bytes, true);  // the writer has closed its end
      }
      if (available == 0) {
        if (GetTickCount64() >= deadline) return std::nullopt;
        Sleep(10);
        continue;
      }
      if (available < want) want = available;
    }
    DWORD read = 0;
    const BOOL ok = ReadFile(file.get(), buffer, want, &read, nullptr);
    bytes.append(buffer, read);
    // A message longer than the buffer comes in pieces: more follows, it is no end.
    const bool more = !ok && GetLastError() == ERROR_MORE_DATA;
    const bool atEnd = !more && (!ok || read == 0);
    if (std::optional<std::string> line = PasswordLine(bytes, atEnd)) return line;
    if (atEnd || PasswordLineFailed(bytes) || GetTickCount64() >= deadline) return std::nullopt;
  }
}
