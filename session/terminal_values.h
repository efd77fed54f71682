#pragma once

// Session values that the terminal takes in forms of its own: character set, log file name,
// proxy address. Each gives nullopt where the terminal cannot express what PuTTY would do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The terminal's exact name for PuTTY's "LineCodePage", matched as PuTTY matches it (letter
// case and all but letters, digits and ':' ignored, a prefix enough); nullopt for a set the
// terminal does not have.
std::optional<std::string> TerminalCharacterSet(std::string_view lineCodePage);

// PuTTY's log file name with its &Y &M &D &T &H &P and "&&" in the terminal's forms (strftime
// codes, &h, &p, "%%"), made absolute against currentDirectory; nullopt when the terminal
// cannot write that name: a placeholder in a folder, or a literal '&' inside the file name.
std::optional<std::string> TerminalLogFileName(std::string_view puttyName,
                                               std::string_view currentDirectory);

struct ProxySettings {
  std::int32_t method;  // 1 SOCKS4, 2 SOCKS5, 3 HTTP, 4 Telnet
  std::string_view host;
  std::int32_t port;
  std::string_view userName;
  std::string_view password;
};

// "SCHEME://[USER:PASSWORD@]HOST:PORT" for the terminal's proxy option, with user and
// password %XX-encoded; nullopt for a method, host or port that it cannot take.
std::optional<std::string> TerminalProxyUrl(const ProxySettings& proxy);

// Every byte outside 0-9 A-Z a-z - . _ as '%' and two upper-case hex digits.
std::string PercentEncode(std::string_view text);
