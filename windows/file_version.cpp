#include "windows/file_version.h"

#include <windows.h>

#include <string_view>

#include "windows/unique_handle.h"

std::optional<FileVersion> ReadFileVersion(const std::string& path) {
  // Writers are kept out while the bytes are read: they would change them meanwhile.
  HANDLE opened = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const UniqueHandle file(opened);
  // A pipe or a device could hold the run, or hand over anything.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  // An empty file cannot be mapped, and holds no version anyway.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
      static_cast<unsigned long long>(size.QuadPart) > kLargestVersionedFile) {
    return std::nullopt;
  }
  const UniqueHandle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(size.QuadPart);
  const UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, bytes));
  if (!view) return std::nullopt;
  return PeFileVersion(std::string_view(static_cast<const char*>(view.get()), bytes));
}
