#pragma once

// Values that the terminal takes in forms of its own: character set names, log file names,
// proxy addresses. Each gives nullopt where the terminal cannot express the value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "putty/connection.h"

// The terminal's exact name for a code page (28590 + n for ISO-8859-n); nullopt for one it
// does not have.
std::optional<std::string> TerminalCodePageName(std::uint32_t codePage);

// A log file name in the terminal's forms: dates and times as strftime codes, host and port
// as &h and &p, '%' doubled in the file's own name. nullopt when the terminal cannot write
// that name: a field in a folder, which it does not expand, or a '&' inside the file's name,
// which it drops (one as the very last byte stays).
std::optional<std::string> TerminalLogFileName(const std::vector<LogNamePart>& name);

// "SCHEME://[USER:PASSWORD@]HOST:PORT" for the terminal's proxy option, with user and
// password %XX-encoded; nullopt for a method, host or port that it cannot take.
std::optional<std::string> TerminalProxyUrl(const ProxySettings& proxy);

// Every byte outside 0-9 A-Z a-z - . _ as '%' and two upper-case hex digits.
std::string PercentEncode(std::string_view text);
