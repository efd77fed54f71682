/*
 * Converts key bytes to and from their text and wire forms. PuTTY's hex numbers become big-endian
 * magnitudes, magnitudes become SSH strings and mpints, and base64 runs both ways. WireReader only
 * narrows a view, so what it returns points into the caller's bytes.
 */
#include "base/wire.h"

#include <cstdint>

#include "base/ascii.h"

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  const std::size_t at = kBase64Alphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::optional<std::string> ParseHexNumber(std::string_view text, std::size_t maxBits) {
  if (text.size() < 3 || text.substr(0, 2) != "0x") return std::nullopt;
  std::string_view digits = text.substr(2);
  for (const char c : digits) {
    if (HexDigitValue(c) < 0) return std::nullopt;
  }
  // PuTTY writes no leading zeros, but they change no value; they do not count towards size.
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.empty()) return std::string();
  // Bits count from the first non-zero digit: for "0x1ff" the two digits after it give 8 and the 1
  // adds one more, 9 in all.
  std::size_t bits = 4 * (digits.size() - 1);
  for (int top = HexDigitValue(digits.front()); top != 0; top >>= 1) ++bits;
  if (bits > maxBits) return std::nullopt;

  std::string bytes((digits.size() + 1) / 2, '\0');
  // An odd count of digits leaves the first byte with a single digit.
  std::size_t digit = digits.size() % 2 == 0 ? 0 : 1;
  for (const char c : digits) {
    char& byte = bytes[digit / 2];
    // Each digit shifts its byte left by four: for "1ff", bytes[0] takes the 1 alone and bytes[1]
    // goes to 0x0f, then 0xff.
    byte = static_cast<char>((static_cast<unsigned char>(byte) << 4) | HexDigitValue(c));
    ++digit;
  }
  return bytes;
}

void AppendSshString(std::string& out, std::string_view bytes) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  // Most significant byte first: a length of 300 goes out as 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((size >> shift) & 0xFF);
  out.append(bytes);
}

void AppendSshMpint(std::string& out, std::string_view magnitude) {
  // An empty magnitude is the zero mpint, of length 0; a single byte 0x80 goes out as length 2,
  // then 00 80.
  if (!magnitude.empty() && (static_cast<unsigned char>(magnitude.front()) & 0x80) != 0) {
    AppendSshString(out, std::string(1, '\0').append(magnitude));
  } else {
    AppendSshString(out, magnitude);
  }
}

std::optional<std::uint8_t> WireReader::Byte() {
  if (rest_.empty()) return std::nullopt;
  const auto value = static_cast<std::uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return value;
}

std::optional<std::uint32_t> WireReader::Uint32() {
  if (rest_.size() < 4) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(rest_[i]);
  rest_.remove_prefix(4);
  return value;
}

std::optional<std::string_view> WireReader::String() {
  // Reads on a copy, so that a length whose bytes fall short is not consumed either.
  WireReader ahead = *this;
  const std::optional<std::uint32_t> size = ahead.Uint32();
  if (!size || ahead.rest_.size() < *size) return std::nullopt;
  const std::string_view value = ahead.rest_.substr(0, *size);
  rest_ = ahead.rest_.substr(*size);
  return value;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // A last group of one byte gives two characters and "==", and one of two bytes gives three and
    // "=": "M" encodes as "TQ==".
    const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= count ? kBase64Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::size_t padding = 0;
  while (padding < 2 && !text.empty() && text.back() == '=') {
    text.remove_suffix(1);
    ++padding;
  }
  // Padding, where there is any, fills the last group to four characters.
  if (padding != 0 && (text.size() + padding) % 4 != 0) return std::nullopt;
  // A lone character in the last group holds six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  // bits and held carry what is read but not yet given out: after "TQ", 12 bits are in, 'M' is
  // out, and the 4 held bits must be zero.
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  // Bits left over belong to no byte; an encoder leaves them zero.
  if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return out;
}
