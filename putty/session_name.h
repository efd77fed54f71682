#pragma once

#include <string>
#include <string_view>
#include <vector>

// The key name PuTTY gives a session: blank, '\', '*', '?', '%', every byte below 0x20 or above
// '~', and a '.' in first place become '%' and two upper-case hex digits. A double-byte
// character is escaped byte by byte. An empty name is the session "Default Settings".
std::string EscapeSessionName(std::string_view name);

// The key names to try for a session, in order: PuTTY's escaped form, then the form with only
// the blanks escaped, so that a name given already escaped ("My%20Session") is found too. The
// second is left out where it is the same, or holds a '\' character, which would reach below
// the store's sessions.
std::vector<std::string> SessionKeyNames(std::string_view name);

// A copy of source with each occurrence of search, found left to right, replaced. search is
// never empty.
std::string ReplaceAll(std::string_view source, std::string_view search,
                       std::string_view replacement);
