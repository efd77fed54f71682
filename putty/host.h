#pragma once

// Host names as PuTTY reads them, and the hosts it reaches without its proxy.

#include <optional>
#include <string>
#include <string_view>

// The first ':' at or after from that stands outside square brackets, or npos.
std::size_t FindColonOutsideBrackets(std::string_view text, std::size_t from = 0);

struct HostParts {
  std::optional<std::string> userName;  // from "user@host": replaces any other user name
  std::string host;                     // without blanks, port suffix or brackets
};

// PuTTY's reading of a host name: leading blanks and tabs go; "user@" is split at the last
// '@'; a ":port" after a single colon is dropped (colons inside [] do not count); the blanks
// and tabs left go; "[addr]" loses its brackets.
HostParts SplitHostName(std::string_view stored);

// Names that PuTTY never sends through a proxy unless told to: localhost, 127.*, ::1.
bool IsLocalHostName(std::string_view host);

// Whether host matches an entry of a proxy exclusion list as PuTTY matches it: entries are
// separated by commas and white space; "*suffix" matches the host's end, any other entry its
// beginning (a '*' at the end changes nothing), letter case ignored.
bool MatchesExcludeList(std::string_view host, std::string_view list);
