#include "session/terminal_values.h"

#include <algorithm>
#include <array>

#include "session/characters.h"
#include "session/ascii.h"
#include "session/host.h"

namespace {

// PuTTY shows text in the font's code page for this name.
constexpr std::string_view kFontEncoding = "Use font encoding";

struct CharacterSetRow {
  std::string_view putty;     // the name PuTTY writes
  std::string_view terminal;  // the terminal's name; empty when it has no such set
};

// PuTTY's own list, in its order: the first name that the stored text begins like wins.
constexpr CharacterSetRow kCharacterSets[] = {
    {"UTF-8", "UTF-8"},
    {"ISO-8859-1:1998 (Latin-1, West Europe)", "ISO8859-1"},
    {"ISO-8859-2:1999 (Latin-2, East Europe)", "ISO8859-2"},
    {"ISO-8859-3:1999 (Latin-3, South Europe)", "ISO8859-3"},
    {"ISO-8859-4:1998 (Latin-4, North Europe)", "ISO8859-4"},
    {"ISO-8859-5:1999 (Latin/Cyrillic)", "ISO8859-5"},
    {"ISO-8859-6:1999 (Latin/Arabic)", "ISO8859-6"},
    {"ISO-8859-7:1987 (Latin/Greek)", "ISO8859-7"},
    {"ISO-8859-8:1999 (Latin/Hebrew)", "ISO8859-8"},
    {"ISO-8859-9:1999 (Latin-5, Turkish)", "ISO8859-9"},
    {"ISO-8859-10:1998 (Latin-6, Nordic)", "ISO8859-10"},
    {"ISO-8859-11:2001 (Latin/Thai)", "ISO8859-11"},
    {"ISO-8859-13:1998 (Latin-7, Baltic)", "ISO8859-13"},
    {"ISO-8859-14:1998 (Latin-8, Celtic)", "ISO8859-14"},
    {"ISO-8859-15:1999 (Latin-9, \"euro\")", "ISO8859-15"},
    {"ISO-8859-16:2001 (Latin-10, Balkan)", "ISO8859-16"},
    {"KOI8-U", ""},
    {"KOI8-R", "KOI8-R"},
    {"HP-ROMAN8", ""},
    {"VSCII", ""},
    {"DEC-MCS", ""},
    {"Win1250 (Central European)", "CP1250"},
    {"Win1251 (Cyrillic)", "CP1251"},
    {"Win1252 (Western)", "CP1252"},
    {"Win1253 (Greek)", "CP1253"},
    {"Win1254 (Turkish)", "CP1254"},
    {"Win1255 (Hebrew)", "CP1255"},
    {"Win1256 (Arabic)", "CP1256"},
    {"Win1257 (Baltic)", "CP1257"},
    {"Win1258 (Vietnamese)", "CP1258"},
    {"CP437", "CP437"},
    {"CP620 (Mazovia)", ""},
    {"CP819", "ISO8859-1"},
    {"CP852", "CP852"},
    {"CP878", "KOI8-R"},
    {kFontEncoding, ""},
};

// Code pages that the terminal knows by the name "CPnnn".
constexpr std::uint32_t kTerminalCodePages[] = {437,  737,  775,  850,  852,  855,  857,
                                                860,  861,  862,  863,  864,  865,  866,
                                                869,  874,  1250, 1251, 1252, 1253, 1254,
                                                1255, 1256, 1257, 1258};

// Code pages that the terminal knows under another name.
struct CodePageName {
  std::uint32_t number;
  std::string_view terminal;
};
constexpr CodePageName kOtherCodePages[] = {
    {932, "SJIS"},         {936, "GB2312"},       {949, "KS5601"},       {950, "BIG5"},
    {65001, "UTF-8"},      {20866, "KOI8-R"},     {28591, "ISO8859-1"},  {28592, "ISO8859-2"},
    {28593, "ISO8859-3"},  {28594, "ISO8859-4"},  {28595, "ISO8859-5"},  {28596, "ISO8859-6"},
    {28597, "ISO8859-7"},  {28598, "ISO8859-8"},  {28599, "ISO8859-9"},  {28603, "ISO8859-13"},
    {28605, "ISO8859-15"},
};

// Windows character sets of fonts and their code pages, as TranslateCharsetInfo gives them.
struct FontCharSetRow {
  std::uint32_t charSet;
  std::uint32_t codePage;
};
constexpr FontCharSetRow kFontCharSets[] = {
    {0, 1252},   {128, 932},  {129, 949},  {134, 936},  {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};
constexpr std::uint32_t kOemCharSet = 255;

// Names that Japanese builds of PuTTY store, in the loose form; read after PuTTY's own list.
struct JapaneseName {
  std::string_view loose;
  std::string_view terminal;
};
constexpr JapaneseName kJapaneseNames[] = {
    {"shiftjis", "SJIS"}, {"sjis", "SJIS"}, {"eucjp", "EUC"}, {"iso2022jp", "JIS"},
};

// Only letters, digits and ':' count, letter case ignored.
std::string Loose(std::string_view text) {
  std::string loose;
  for (const char c : text) {
    if (IsAsciiAlnum(c) || c == ':') loose += AsciiLower(c);
  }
  return loose;
}

// The name of a folder ends at its last separator; the stepping keeps a double-byte
// character's second byte (which may be 0x5C) from counting as one.
std::size_t FileNameStart(std::string_view path) {
  const std::string text(path);
  std::size_t start = 0;
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\' || *p == '/') start = static_cast<std::size_t>(p - text.c_str()) + 1;
  }
  return start;
}

// The root of a folder: its drive (C:), or \\server\share for a network folder; a rooted
// name starts there.
std::string RootOf(std::string_view directory) {
  if (directory.substr(0, 2) != "\\\\") return std::string(directory.substr(0, 2));
  const std::string text(directory);
  int separators = 0;
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\' && ++separators == 4) {
      return text.substr(0, static_cast<std::size_t>(p - text.c_str()));
    }
  }
  return text;
}

bool IsAbsolute(std::string_view path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.substr(0, 2) == "\\\\";
}

// The number of "CPnnn" or "IBMnnn", read from the stored bytes as they are; 65536 for any
// number larger than a code page's.
std::optional<std::uint32_t> CodePageNumber(std::string_view name) {
  if (EqualFolded(name.substr(0, 2), "cp")) name.remove_prefix(2);
  if (EqualFolded(name.substr(0, 3), "ibm")) name.remove_prefix(3);
  if (name.empty()) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : name) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    number = std::min<std::uint32_t>(number * 10 + static_cast<std::uint32_t>(c - '0'), 65536);
  }
  return number;
}

}  // namespace

std::optional<std::string> TerminalCodePageName(std::uint32_t codePage) {
  for (const std::uint32_t page : kTerminalCodePages) {
    if (page == codePage) return "CP" + std::to_string(codePage);
  }
  for (const CodePageName& row : kOtherCodePages) {
    if (row.number == codePage) return std::string(row.terminal);
  }
  return std::nullopt;
}

std::uint32_t FontCodePage(std::uint32_t fontCharSet, const CodePageReader& machine) {
  if (fontCharSet == kOemCharSet) return Ask(machine.oem);
  for (const FontCharSetRow& row : kFontCharSets) {
    if (row.charSet == fontCharSet) return row.codePage;
  }
  return Ask(machine.ansi);  // DEFAULT_CHARSET and any other that does not translate
}

std::optional<std::string> TerminalCharacterSet(std::string_view lineCodePage,
                                                std::uint32_t fontCharSet,
                                                const CodePageReader& machine) {
  const auto fontSet = [&] { return TerminalCodePageName(FontCodePage(fontCharSet, machine)); };
  const std::string stored = Loose(lineCodePage);
  for (const CharacterSetRow& row : kCharacterSets) {
    if (Loose(row.putty).compare(0, stored.size(), stored) == 0) {
      if (row.putty == kFontEncoding) return fontSet();
      if (row.terminal.empty()) return std::nullopt;
      return std::string(row.terminal);
    }
  }
  // Not PuTTY's own: Japanese builds store these, and their users mean them.
  for (const JapaneseName& row : kJapaneseNames) {
    if (stored.starts_with(row.loose)) return std::string(row.terminal);
  }
  const std::optional<std::uint32_t> written = CodePageNumber(lineCodePage);
  if (!written) return fontSet();
  std::uint32_t number = *written;
  if (number == 0) number = Ask(machine.ansi);
  if (number == 1) number = Ask(machine.oem);
  // PuTTY takes UTF-8 as it is; any other page must be one the machine has, of single bytes.
  if (number != 65001) {
    const std::uint32_t bytes =
        number > 65535 || machine.maxCharBytes == nullptr ? 0 : machine.maxCharBytes(number);
    if (bytes != 1) return fontSet();
  }
  return TerminalCodePageName(number);
}

std::optional<std::string> TerminalLogFileName(std::string_view puttyName,
                                               std::string_view currentDirectory) {
  // A relative name is relative to the current folder, whose bytes are all literal.
  std::string result;
  if (!IsAbsolute(puttyName)) {
    if (!puttyName.empty() && (puttyName[0] == '\\' || puttyName[0] == '/')) {
      result = RootOf(currentDirectory);
    } else {
      result = std::string(currentDirectory);
      // A double-byte character's trail byte may be 0x5C: only a whole backslash ends it.
      const char* last = PrevChar(result.c_str(), result.c_str() + result.size());
      if (!result.empty() && std::string_view(last) != "\\") result += '\\';
    }
  }
  const std::size_t nameStart = FileNameStart(puttyName);
  const std::string_view path = puttyName;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const bool inName = i >= nameStart;
    if (c == '%') {
      result += inName ? "%%" : "%";  // the terminal expands '%' in the file name only
      continue;
    }
    if (c != '&') {
      result += c;
      continue;
    }
    if (i + 1 == path.size()) continue;  // PuTTY drops a lone '&' at the very end
    const char code = AsciiLower(path[++i]);
    if (!inName) {
      // Placeholders are not expanded in folders by the terminal.
      if (std::string_view("ymdthp").find(code) != std::string_view::npos) return std::nullopt;
      result += '&';
      if (code != '&') result += path[i];
      continue;
    }
    switch (code) {
      case 'y': result += "%Y"; break;
      case 'm': result += "%m"; break;
      case 'd': result += "%d"; break;
      case 't': result += "%H%M%S"; break;
      case 'h': result += "&h"; break;
      case 'p': result += "&p"; break;
      default:
        // The terminal drops the '&' of any "&x" in a file name: a literal one cannot pass.
        if (code != '&' || i + 1 != path.size()) return std::nullopt;
        result += '&';
    }
  }
  return result;
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (IsHostNameByte(c)) {
      encoded += c;
    } else {
      AppendPercentHex(encoded, static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

std::optional<std::string> TerminalProxyUrl(const ProxySettings& proxy) {
  static constexpr std::array<std::string_view, 5> kSchemes = {"", "socks4", "socks5", "http",
                                                               "telnet"};
  if (proxy.method < 1 || proxy.method > 4) return std::nullopt;
  if (proxy.port < 1 || proxy.port > 65535) return std::nullopt;
  // The same check as the connection's own host, and nothing but host characters besides.
  std::string_view host = proxy.host;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (!IsSafeHost(host)) return std::nullopt;
  for (const char c : host) {
    if (!IsHostNameByte(c) && c != ':') return std::nullopt;
  }
  std::string url(kSchemes[static_cast<std::size_t>(proxy.method)]);
  url += "://";
  if (!proxy.userName.empty()) {
    // Always with the password, even an empty one: a user alone upsets the proxy plug-in.
    url += PercentEncode(proxy.userName) + ':' + PercentEncode(proxy.password) + '@';
  }
  // An IPv6 address in brackets, so that its colons do not end the host.
  if (IsIpv6Literal(host)) {
    url += '[' + std::string(host) + ']';
  } else {
    url += host;
  }
  url += ':' + std::to_string(proxy.port);
  return url;
}
