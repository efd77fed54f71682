#pragma once

// What TeraTerm's command-line parser would misread: a host that is no plain host, a
// forwarding that holds more than its fields, a value cut inside a double-byte character.

#include <cstddef>
#include <string>
#include <string_view>

// No DNS name is longer; a longer one would only be cut by the terminal.
inline constexpr std::size_t kLongestHostName = 255;

// True for a host the terminal reads as a host and nothing else: not empty, at most
// kLongestHostName bytes, not beginning with '-' or '/', and holding no '"', ';', '[', ']',
// blank or other byte below 0x21.
bool IsSafeHost(std::string_view host);

// An IPv6 literal: written "[addr]:port" for the terminal, which cuts at the first colon.
bool IsIpv6Literal(std::string_view host);

// A forwarding in the terminal's form that holds only what one may: 'L', 'R' or 'D', then
// letters, digits, '.', '-', '_', ':', '[' and ']'.
bool IsSafeForwarding(std::string_view forwarding);

// text cut to at most maxBytes at a character boundary of the ANSI code page.
std::string CutAtCharacter(std::string_view text, std::size_t maxBytes);
