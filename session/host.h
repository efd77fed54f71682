#pragma once

// Host names as PuTTY treats them, and the checks that keep a host from reaching the terminal
// as anything but a host.

#include <cstddef>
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

// No DNS name is longer; a longer one would only be cut by the terminal.
inline constexpr std::size_t kLongestHostName = 255;

// True for a host the terminal reads as a host and nothing else: not empty, at most
// kLongestHostName bytes, not beginning with '-' or '/', and holding no '"', ';', '[', ']',
// blank or other byte below 0x21.
bool IsSafeHost(std::string_view host);

// An IPv6 literal: written "[addr]:port" for the terminal, which cuts at the first colon.
bool IsIpv6Literal(std::string_view host);

// Names that PuTTY never sends through a proxy unless told to: localhost, 127.*, ::1.
bool IsLocalHostName(std::string_view host);

// Whether host matches an entry of a proxy exclusion list (comma or blank separated; '*' at
// an entry's start or end matches a suffix or prefix), letter case ignored.
bool MatchesExcludeList(std::string_view host, std::string_view list);
