/*
 * Turns one host-key cache value, in PuTTY's form, into a key that can be carried. ReadCacheValue
 * splits the value's name into type, port and escaped host, then checks the host and looks the
 * type up in kKeyTypes. It parses the data's comma-separated hex numbers and has BuildBlob form
 * the SSH blob. A value that is not text gives a default entry; any later refusal sets reason to
 * the step that failed, and only a full parse sets carried.
 */
#include "hostkeys/host_key.h"

#include <optional>
#include <vector>

#include "hostkeys/wire.h"
#include "session/ascii.h"
#include "session/host.h"

namespace {

bool IsHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Called only after IsHexDigit has passed, so any non-digit counts as a letter.
int HexDigitValue(char c) {
  return IsAsciiDigit(c) ? c - '0' : AsciiLower(c) - 'a' + 10;
}


bool IsDottedQuad(std::string_view text) {
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    std::size_t end = at;
    unsigned value = 0;
    // Reading stops at four digits, which is enough to tell that a part is too long while value
    // stays small.
    while (end < text.size() && end - at < 4 && IsAsciiDigit(text[end])) {
      value = value * 10 + static_cast<unsigned>(text[end] - '0');
      ++end;
    }
    if (end == at || end - at > 3 || value > 255) return false;
    ++parts;
    if (end == text.size()) return parts == 4;
    if (text[end] != '.' || parts == 4) return false;
    at = end + 1;
  }
}

// Always yields at least one field: "" gives one empty field, and "a,,b" gives three.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    fields.push_back(text.substr(at, comma - at));
    if (comma == std::string_view::npos) return fields;
    at = comma + 1;
  }
}

// The coordinate as exactly size bytes, big-endian, zeros in front.
std::string PadLeft(const std::string& magnitude, std::size_t size) {
  return std::string(size - magnitude.size(), '\0') + magnitude;
}

// The blob of the key whose numbers are given, in the order PuTTY stores them; PuTTY's order
// is the wire order for RSA (e, n) and DSS (p, q, g, y).
std::string BuildBlob(const KeyType& type, const std::vector<std::string>& numbers) {
  std::string blob;
  AppendSshString(blob, type.sshName);
  switch (type.form) {
    case KeyForm::Rsa:
    case KeyForm::Dss:
      for (const std::string& number : numbers) AppendSshMpint(blob, number);
      break;
    case KeyForm::Ecdsa: {
      // Coordinates take the curve's bit size in whole bytes: 256 bits give 32, and 521 give 66.
      const std::size_t size = (type.maxBits + 7) / 8;
      AppendSshString(blob, type.curve);
      AppendSshString(blob, "\x04" + PadLeft(numbers[0], size) + PadLeft(numbers[1], size));
      break;
    }
    case KeyForm::Ed25519: {
      // y little-endian, with x's low bit in the top bit of the last byte.
      const std::string y = PadLeft(numbers[1], 32);
      std::string point(y.rbegin(), y.rend());
      // x is big-endian, so its last byte holds its low bit; a zero x is no bytes and sets
      // nothing.
      if (!numbers[0].empty() && (numbers[0].back() & 1) != 0) point[31] |= '\x80';
      AppendSshString(blob, point);
      break;
    }
  }
  return blob;
}

}  // namespace

// Leading zeros count towards the five digits: "00022" gives 22, while "000022", "0" and "65536"
// are refused.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t port = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

std::string UnescapeHost(std::string_view escaped) {
  std::string host;
  host.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // A '%' without two hex digits after it is kept as it is, so "%4" stays "%4", while "%41"
    // gives 'A'.
    if (escaped[i] == '%' && i + 2 < escaped.size() && IsHexDigit(escaped[i + 1]) &&
        IsHexDigit(escaped[i + 2])) {
      host += static_cast<char>(HexDigitValue(escaped[i + 1]) * 16 + HexDigitValue(escaped[i + 2]));
      i += 2;
    } else {
      host += escaped[i];
    }
  }
  return host;
}

bool IsIpv6Address(std::string_view text) {
  std::size_t groups = 0;
  bool elided = false;
  std::size_t at = 0;
  if (text.substr(0, 2) == "::") {
    elided = true;
    at = 2;
  } else if (text.empty() || text.front() == ':') {
    return false;
  }
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    // Hex digits ended by '.' open an IPv4 tail, which must run to the end of the text.
    if (end < text.size() && text[end] == '.') {
      // A dotted IPv4 address stands for the last two groups.
      if (!IsDottedQuad(text.substr(at))) return false;
      groups += 2;
      break;
    }
    if (end == at || end - at > 4) return false;
    ++groups;
    at = end;
    if (at == text.size()) break;
    if (text[at] != ':') return false;
    ++at;
    if (at < text.size() && text[at] == ':') {
      if (elided) return false;
      elided = true;
      ++at;
    } else if (at == text.size()) {
      return false;  // a single ':' at the end
    }
  }
  // An elision stands for one group or more, so at most seven may be written with it: "::" passes
  // with none, while "1::2:3:4:5:6:7:8" fails.
  return elided ? groups <= 7 : groups == 8;
}

bool IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > kLongestHostName) return false;
  // Any colon makes the host an IPv6 address or nothing; a dotted IPv4 address passes below as
  // host-name bytes.
  if (host.find(':') != std::string_view::npos) return IsIpv6Address(host);
  for (const char c : host) {
    if (!IsHostNameByte(c)) return false;
  }
  return true;
}

CacheEntry ReadCacheValue(std::string_view name, bool isText, std::string_view data) {
  CacheEntry entry;
  if (!isText) return entry;

  // The name is type, '@', port, ':' and escaped host, as in "type@22:host", split at the first
  // '@' and the first ':' after it; with no '@' there is no colon either.
  const std::size_t at = name.find('@');
  const std::size_t colon = at == std::string_view::npos ? at : name.find(':', at);
  const std::optional<std::uint16_t> port =
      colon == std::string_view::npos ? std::nullopt
                                      : ParsePort(name.substr(at + 1, colon - at - 1));
  if (!port) {
    entry.reason = SkipReason::NameUnreadable;
    return entry;
  }
  std::string host = UnescapeHost(name.substr(colon + 1));
  if (!IsPlainHost(host)) {
    entry.reason = SkipReason::HostNotPlain;
    return entry;
  }
  const std::string_view typeName = name.substr(0, at);
  const KeyType* type = nullptr;
  for (const KeyType& row : kKeyTypes) {
    // There is no break: should two rows share a name, the last one is taken.
    if (row.puttyName == typeName) type = &row;
  }
  if (type == nullptr) {
    entry.reason = SkipReason::TypeNotCarried;
    return entry;
  }

  // Set now, so that every return below it reports unreadable data.
  entry.reason = SkipReason::DataUnreadable;
  std::vector<std::string_view> fields = SplitAtCommas(data);
  if (!type->curve.empty()) {
    if (fields.front() != type->curve) return entry;
    fields.erase(fields.begin());
  }
  if (fields.size() != type->numbers) return entry;
  std::vector<std::string> numbers;
  for (const std::string_view field : fields) {
    std::optional<std::string> number = ParseHexNumber(field, type->maxBits);
    if (!number) return entry;
    numbers.push_back(std::move(*number));
  }

  entry.carried = true;
  entry.key = {std::move(host), *port, type, BuildBlob(*type, numbers)};
  return entry;
}
