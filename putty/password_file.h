#pragma once

#include <optional>
#include <string>
#include <string_view>

// The most a password file may hold before its first line end, and how long its writer may
// take to give that line or its end.
inline constexpr std::size_t kPasswordFileLimit = 64 * 1024;
inline constexpr unsigned kPasswordFileWaitMs = 10000;

// The first line of what was read so far, ended by '\r' or '\n', when it is known: the line
// end is there, or atEnd says there is no more. nullopt while more is needed, for an empty
// file, and for a line longer than kPasswordFileLimit or holding a zero byte, which no command
// line can carry (PasswordLineFailed tells these from "more is needed").
std::optional<std::string> PasswordLine(std::string_view bytes, bool atEnd);

// True when bytes can never give a password line: too long before its end, or holding a zero.
bool PasswordLineFailed(std::string_view bytes);
