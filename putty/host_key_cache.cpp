/*
 * Reads one value of PuTTY's host key cache into a HostKey: the name yields type, port and escaped
 * host, and the data yields the key's hex numbers, which BuildBlob turns into the SSH wire-format
 * blob. ReadCacheValue checks in a fixed order (REG_SZ, name, type, data), and each failure
 * returns at once with its problem and whatever of the key was already read. The blob is set only
 * when every step succeeds.
 */
#include "putty/host_key_cache.h"

#include <optional>
#include <vector>

#include "base/ascii.h"
#include "base/wire.h"

namespace {

// Always gives at least one field: "" gives one empty field, and "a,,b" gives "a", "", "b". On the
// last field, comma - at wraps around and substr takes the rest.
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
      // Bytes per coordinate: 256 bits gives 32 and 521 gives 66.
      const std::size_t size = (type.maxBits + 7) / 8;
      AppendSshString(blob, type.curve);
      AppendSshString(blob, "\x04" + PadLeft(numbers[0], size) + PadLeft(numbers[1], size));
      break;
    }
    case KeyForm::Ed25519: {
      // y little-endian, with x's low bit in the top bit of the last byte.
      const std::string y = PadLeft(numbers[1], 32);
      std::string point(y.rbegin(), y.rend());
      // x is big-endian, so its last byte holds its low bit; an empty x counts as zero and leaves
      // the bit clear.
      if (!numbers[0].empty() && (numbers[0].back() & 1) != 0) point[31] |= '\x80';
      AppendSshString(blob, point);
      break;
    }
  }
  return blob;
}

}  // namespace

std::string UnescapeHost(std::string_view escaped) {
  std::string host;
  host.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // Both digits must exist, so a trailing "%4" stays as it is.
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

CachedKey ReadCacheValue(std::string_view name, bool isText, std::string_view data) {
  CachedKey cached;
  if (!isText) return cached;

  const std::size_t at = name.find('@');
  // The ':' is searched for after the '@', so in "rsa2@22:::1" the port is "22" and the host keeps
  // its colons as "::1".
  const std::size_t colon = at == std::string_view::npos ? at : name.find(':', at);
  const std::optional<std::uint16_t> port =
      colon == std::string_view::npos ? std::nullopt
                                      : ParsePort(name.substr(at + 1, colon - at - 1));
  if (!port) {
    cached.problem = CacheProblem::kNameUnreadable;
    return cached;
  }
  cached.key.host = UnescapeHost(name.substr(colon + 1));
  cached.key.port = *port;
  const std::string_view typeName = name.substr(0, at);
  for (const KeyType& row : kKeyTypes) {
    if (row.puttyName == typeName) cached.key.type = &row;
  }
  if (cached.key.type == nullptr) {
    cached.problem = CacheProblem::kTypeUnknown;
    return cached;
  }
  const KeyType& type = *cached.key.type;

  // Set before the data is parsed, so every early return below reports it.
  cached.problem = CacheProblem::kDataUnreadable;
  std::vector<std::string_view> fields = SplitAtCommas(data);
  // SplitAtCommas never returns an empty vector, so front() always exists.
  if (!type.curve.empty()) {
    if (fields.front() != type.curve) return cached;
    fields.erase(fields.begin());
  }
  if (fields.size() != type.numbers) return cached;
  std::vector<std::string> numbers;
  for (const std::string_view field : fields) {
    std::optional<std::string> number = ParseHexNumber(field, type.maxBits);
    if (!number) return cached;
    numbers.push_back(std::move(*number));
  }

  cached.problem = CacheProblem::kNone;
  cached.key.blob = BuildBlob(type, numbers);
  return cached;
}
