#pragma once

// Session values that the terminal takes in forms of its own: character set, log file name,
// proxy address. Each gives nullopt where the terminal cannot express what PuTTY would do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What reader answers; a value-initialised T when there is no reader to ask.
template <typename T>
T Ask(T (*reader)()) {
  return reader != nullptr ? reader() : T{};
}

// What Windows says of its code pages (GetACP, GetOEMCP, GetCPInfo). Asked only when a
// session's character set depends on the machine; tests pass their own.
struct CodePageReader {
  std::uint32_t (*ansi)() = nullptr;
  std::uint32_t (*oem)() = nullptr;
  // The most bytes one character takes in codePage; 0 for a code page the machine lacks.
  std::uint32_t (*maxCharBytes)(std::uint32_t codePage) = nullptr;
};

// The code page of a font of the Windows character set fontCharSet, as TranslateCharsetInfo
// gives it: the OEM code page for OEM_CHARSET, the ANSI code page for a set that does not
// translate (DEFAULT_CHARSET among them).
std::uint32_t FontCodePage(std::uint32_t fontCharSet, const CodePageReader& machine);

// The terminal's exact name for a code page; nullopt for one it does not have.
std::optional<std::string> TerminalCodePageName(std::uint32_t codePage);

// The terminal's exact name for the character set PuTTY shows a session's text in, for a
// stored "LineCodePage"; nullopt for a set the terminal does not have. PuTTY's own names are
// matched as PuTTY matches them (letter case and all but letters, digits and ':' ignored, a
// prefix enough), then the Japanese builds' Shift_JIS, EUC-JP and ISO-2022-JP, then "CPnnn".
// "Use font encoding", an unknown name, and a code page that the machine lacks or that takes
// more than one byte a character, mean the code page of the session's font (fontCharSet).
std::optional<std::string> TerminalCharacterSet(std::string_view lineCodePage,
                                                std::uint32_t fontCharSet,
                                                const CodePageReader& machine);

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
