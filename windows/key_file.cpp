#include "windows/key_file.h"

#include <windows.h>

#include "putty/key_file.h"
#include "windows/unique_handle.h"

// Read only, and only from a disk: a pipe or a device that never answers would hold the run.
std::optional<std::string> ReadKeyFileHead(const std::string& path) {
  HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const UniqueHandle file(opened);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  std::string head(kKeyFileHeadBytes, '\0');
  DWORD total = 0;
  while (total < head.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), head.data() + total, static_cast<DWORD>(head.size() - total), &read,
                  nullptr)) {
      return std::nullopt;
    }
    if (read == 0) break;
    total += read;
  }
  head.resize(total);
  return head;
}
