#include "windows/hostkeys_system.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "base/characters.h"
#include "teraterm/settings_folder.h"
#include "windows/registry_key.h"

namespace {

// Known-hosts files are a few KiB; this is far beyond any real one.
constexpr LONGLONG kLargestFile = 16 * 1024 * 1024;

// The longest environment value and module path the platform gives.
constexpr DWORD kLongestText = 32767;

UniqueHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A file written beside its target, deleted when the record goes unless it was moved into
// place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

// folder and every missing parent of it; failures show when the file is written.
void MakeFolders(const std::string& folder) {
  // Stepped by characters: the second byte of a double-byte character may be 0x5C.
  // No folder is made of a drive ("C:") or of a network path's leading "\\".
  char previous = '\0';
  for (const char* p = folder.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\' && previous != '\0' && previous != ':' && previous != '\\') {
      CreateDirectoryA(std::string(folder.c_str(), p).c_str(), nullptr);
    }
    // A double-byte character counts as a letter, whatever its bytes.
    previous = NextChar(p) - p == 1 ? *p : 'x';
  }
  CreateDirectoryA(folder.c_str(), nullptr);
}

bool WriteAll(HANDLE file, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    DWORD written = 0;
    if (!WriteFile(file, contents.data() + done, static_cast<DWORD>(contents.size() - done),
                   &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return FlushFileBuffers(file) != 0;
}

// Opens path for reading, with writers kept out, and reads it whole into bytes.
ReadResult OpenAndRead(const std::string& path, UniqueHandle& handle, std::string& bytes) {
  handle = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  if (!handle) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing
                                                                          : ReadResult::Failed;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size) || size.QuadPart > kLargestFile) {
    return ReadResult::Failed;
  }
  bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(handle.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                  &read, nullptr)) {
      return ReadResult::Failed;
    }
    if (read == 0) break;  // shorter than it said: what was there is the file
    done += read;
  }
  bytes.resize(done);
  return ReadResult::Read;
}

}  // namespace

bool ReadHostKeyCache(std::vector<CacheValue>& values) {
  RegistryKey cache;
  if (!cache.Open(HKEY_CURRENT_USER, kHostKeyCacheSubkey)) {
    return cache.status() == ERROR_FILE_NOT_FOUND;
  }
  std::string name;
  std::string data;
  DWORD type = 0;
  for (DWORD index = 0; cache.EnumValue(index, name, type, data); ++index) {
    // A text's terminating zero byte is not part of it; any other zero byte is, and makes the
    // data unreadable.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    values.push_back({name, type == REG_SZ, data});
  }
  // The registry's own order differs between systems; by name, the file's new lines come in
  // the same order everywhere.
  std::sort(values.begin(), values.end(),
            [](const CacheValue& a, const CacheValue& b) { return a.name < b.name; });
  return cache.status() == ERROR_NO_MORE_ITEMS;
}

void ShowMessage(const std::string& text, const char* caption, unsigned flags) {
  MessageBoxA(nullptr, text.c_str(), caption, flags);
}

std::string ProgramFolder() {
  std::string path(kLongestText + 1, '\0');
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), kLongestText);
  path.resize(length);
  return FolderOf(path);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string MyDocumentsFolder() {
  std::string path(MAX_PATH + 1, '\0');
  if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path.data()) != S_OK) {
    return {};
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

std::string EnvironmentValue(const char* name) {
  std::string value(kLongestText + 1, '\0');
  if (GetEnvironmentVariableA(name, value.data(), kLongestText + 1) == 0) return {};
  // Measured, not taken from the count returned: Wine counts a double-byte character as one.
  value.resize(std::strlen(value.c_str()));
  return value;
}

std::string AnsiIniText(std::string bytes) {
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return bytes;
  std::wstring wide((bytes.size() - 2) / 2, L'\0');
  std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(wchar_t));
  const int wideLength = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr,
                                       nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), size, nullptr, nullptr);
  return text;
}

ReadResult HeldFile::Open(const std::string& path) {
  path_ = path;
  const ReadResult result = OpenAndRead(path_, handle_, bytes_);
  existed_ = result != ReadResult::Missing;
  return result;
}

bool HeldFile::Replace(const std::string& contents) {
  const std::string folder = FolderOf(path_);
  if (!existed_) MakeFolders(folder);
  std::string temporary(MAX_PATH + 1, '\0');
  if (GetTempFileNameA(folder.c_str(), "hk", 0, temporary.data()) == 0) return false;
  temporary.resize(std::strlen(temporary.c_str()));
  TemporaryFile owner(temporary);
  {
    const UniqueHandle out = OpenFile(temporary, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    if (!out || !WriteAll(out.get(), contents)) return false;
  }
  // A read-only file is one its user keeps from changes: Windows would refuse to replace it,
  // and other systems that run Windows programs must not do otherwise.
  BY_HANDLE_FILE_INFORMATION information{};
  if (existed_ && (!GetFileInformationByHandle(handle_.get(), &information) ||
                   (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)) {
    return false;
  }
  // Windows replaces no file that is open, through this record's handle neither: it is let
  // go, and the file read again, so that lines another program wrote meanwhile are not lost.
  handle_.reset();
  if (existed_) {
    UniqueHandle again;
    std::string now;
    if (OpenAndRead(path_, again, now) != ReadResult::Read || now != bytes_) return false;
  }
  // Without a file to replace, one that appeared since it was found missing is not replaced:
  // its lines were never read.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (existed_ ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExA(temporary.c_str(), path_.c_str(), flags)) return false;
  owner.Keep();
  return true;
}
