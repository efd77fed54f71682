#pragma once

// The file PuTTY logs a session to: its "LogFileName" pattern read as PuTTY expands it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a piece of a log file name stands for when the log is opened.
enum class LogField : std::uint8_t { kText, kYear, kMonth, kDay, kTime, kHost, kPort };

struct LogNamePart {
  LogField field = LogField::kText;
  std::string text;  // kText only: these bytes as they are
  friend bool operator==(const LogNamePart&, const LogNamePart&) = default;
};

// The log file of pattern, relative to currentDirectory, as parts: "&Y", "&M", "&D", "&T",
// "&H" and "&P" (either letter case) are fields, "&&" is a '&', any other "&x" stays as it
// is, and a lone '&' at the very end goes. What an "&" brings in never holds a character
// that Windows forbids in file names: each comes out as '.', also in the name of host, which
// "&H" then gives as text. A relative name is joined to currentDirectory (its root for a
// name that begins with a separator), whose bytes are all text; a name on a drive of its own
// ("D:x.log") stands as it is, for Windows to find on that drive.
std::vector<LogNamePart> ReadLogFileName(std::string_view pattern,
                                         std::string_view currentDirectory,
                                         std::string_view host = {});
