#pragma once

// The run's dealings with Windows: PuTTY's cache in the registry, TeraTerm's files, the
// program's own folder and environment.

#include <windows.h>

#include <string>
#include <vector>

#include "putty/host_key_cache.h"
#include "windows/unique_handle.h"

inline constexpr const char* kHostKeyCacheSubkey = "Software\\Brackenfold\\PuTTY\\SshHostKeys";

// Every value of PuTTY's cache of the current user, only read, in the order of their names. A
// missing cache is an empty one; false when it is there but cannot be read through.
bool ReadHostKeyCache(std::vector<CacheValue>& values);

// MessageBoxA with no owner window; USER32 is imported, as a program that always shows its
// message may.
void ShowMessage(const std::string& text, const char* caption, unsigned flags);

// The folder of this program's file.
std::string ProgramFolder();

// True for a file (not a folder) at path.
bool IsFile(const std::string& path);

// True for anything at path, a folder too.
bool Exists(const std::string& path);

// The current user's My Documents folder (CSIDL_PERSONAL); "" when there is none.
std::string MyDocumentsFolder();

// The environment variable's value; "" when it is not set.
std::string EnvironmentValue(const char* name);

// An INI file's bytes as the ANSI code page's: one that begins with UTF-16's byte order mark
// is converted, as the platform's INI reader would read it; others are returned as they are.
std::string AnsiIniText(std::string bytes);


enum class ReadResult { Read, Missing, Failed };

// A file read whole and held open for reading, with writers kept out, until it is replaced or
// the record goes; a replace fails where the file changed meanwhile: the bytes merged are the
// bytes replaced.
class HeldFile {
 public:
  // Missing where neither the file nor its folder exists; Failed for anything else that keeps
  // it from being read, a file over 16 MiB included.
  ReadResult Open(const std::string& path);

  const std::string& bytes() const { return bytes_; }

  // Writes contents to a new file in the same folder (made first, with its parents, where it
  // is missing) and moves it over the old one in one step, or into place where there was none.
  // On any failure the old file is left as it was and the new one is deleted.
  bool Replace(const std::string& contents);

 private:
  std::string path_;
  UniqueHandle handle_;
  std::string bytes_;
  bool existed_ = false;
};
