#include "teraterm/terminal_values.h"

#include <array>

#include "base/ascii.h"
#include "base/characters.h"
#include "teraterm/checks.h"

namespace {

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
    {20932, "EUC"},        {50220, "JIS"},        {65001, "UTF-8"},      {20866, "KOI8-R"},
    {28591, "ISO8859-1"},  {28592, "ISO8859-2"},  {28593, "ISO8859-3"},  {28594, "ISO8859-4"},
    {28595, "ISO8859-5"},  {28596, "ISO8859-6"},  {28597, "ISO8859-7"},  {28598, "ISO8859-8"},
    {28599, "ISO8859-9"},  {28600, "ISO8859-10"}, {28601, "ISO8859-11"}, {28603, "ISO8859-13"},
    {28604, "ISO8859-14"}, {28605, "ISO8859-15"}, {28606, "ISO8859-16"},
};

// The terminal's strftime codes and its own for the fields of a log file name.
constexpr std::array<std::string_view, 7> kLogFieldForms = {"", "%Y", "%m", "%d", "%H%M%S",
                                                            "&h", "&p"};

// Where the file's own name begins in name: after its last separator. Stepped by characters:
// a double-byte character's second byte may be 0x5C and separates nothing.
std::size_t FileNameStart(const std::vector<LogNamePart>& name) {
  std::size_t at = 0;
  std::size_t start = 0;
  for (const LogNamePart& part : name) {
    if (part.field != LogField::kText) continue;
    for (const char* p = part.text.c_str(); *p != '\0'; p = NextChar(p)) {
      if (*p == '\\' || *p == '/') start = at + static_cast<std::size_t>(p - part.text.c_str()) + 1;
    }
    at += part.text.size();
  }
  return start;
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

std::optional<std::string> TerminalLogFileName(const std::vector<LogNamePart>& name) {
  const std::size_t nameStart = FileNameStart(name);
  std::string result;
  std::size_t at = 0;  // bytes of text so far
  for (std::size_t k = 0; k < name.size(); ++k) {
    const LogNamePart& part = name[k];
    if (part.field != LogField::kText) {
      // The terminal expands fields in the file's own name only.
      if (at < nameStart) return std::nullopt;
      result += kLogFieldForms[static_cast<std::size_t>(part.field)];
      continue;
    }
    for (std::size_t i = 0; i < part.text.size(); ++i) {
      const char c = part.text[i];
      const bool inName = at + i >= nameStart;
      if (c == '%') {
        result += inName ? "%%" : "%";  // the terminal expands '%' in the file name only
        continue;
      }
      // The terminal drops the '&' of any "&x" in a file name: a literal one cannot pass.
      const bool last = k + 1 == name.size() && i + 1 == part.text.size();
      if (c == '&' && inName && !last) return std::nullopt;
      result += c;
    }
    at += part.text.size();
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
