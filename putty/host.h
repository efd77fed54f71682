#pragma once

// Host names as PuTTY reads them, and the hosts it reaches without its proxy.

#include <optional>
#include <string>
#include <string_view>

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

// Whether host matches an entry of a proxy exclusion list (comma or blank separated; '*' at
// an entry's start or end matches a suffix or prefix), letter case ignored.
bool MatchesExcludeList(std::string_view host, std::string_view list);
