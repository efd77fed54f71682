#pragma once

// What a run did, as the exit code and the message box tell it. Texts are code page 932 bytes.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "putty/host_key_cache.h"
#include "teraterm/known_hosts.h"

// Caption of the message box: "PuTTY's host keys to TeraTerm".
inline constexpr const char* kReportCaption =
    "PuTTY \x82\xCC\x83z\x83X\x83g\x8C\xAE\x82\xF0 TeraTerm \x82\xD6";

struct CacheReading {
  std::vector<HostKey> keys;
  std::array<std::size_t, kSkipReasonCount> skipped{};
};

// The keys of values, in order, and a count of the others by the reason they are left.
CacheReading ReadCache(const std::vector<CacheValue>& values);

enum class FileState {
  Untouched,        // nothing new: not written, not even the same bytes again
  Written,
  CacheUnreadable,  // PuTTY's cache could not be read: nothing written
  NotLocated,       // neither portable.ini nor %APPDATA%
  Unreadable,       // TERATERM.INI or the file is there but could not be read: nothing written
  NotWritten,       // writing or replacing failed: the old file is whole
};

struct Report {
  std::size_t added = 0;  // or to be added, when the file was not written
  std::size_t present = 0;
  std::vector<std::string> differing;
  std::array<std::size_t, kSkipReasonCount> skipped{};
  FileState file = FileState::Untouched;
  std::string path;  // the known-hosts file, where it is known
};

// 0 when every key was carried or already there; 1 when a key was skipped, not carried or
// differs, the file being sound; 2 when the cache or the file could not be read or written.
int ExitCode(const Report& report);

// The message box's text: keys added, already there, the hosts that kept TeraTerm's differing
// key, what was skipped and why, and the file.
std::string ReportMessage(const Report& report);
