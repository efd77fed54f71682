#pragma once

// The byte forms that keys pass through: PuTTY's hex numbers, SSH's wire format (RFC 4251
// section 5) and the base64 of known-hosts lines, key files and public key lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number written "0x" and hex digits, as PuTTY stores a key's fields: its value as big-endian
// bytes without leading zero bytes (zero is no bytes at all). nullopt for anything else, and
// for a value of more than maxBits bits.
std::optional<std::string> ParseHexNumber(std::string_view text, std::size_t maxBits);

// A string: four bytes of length, big-endian, then the bytes.
void AppendSshString(std::string& out, std::string_view bytes);

// An mpint from a magnitude without leading zero bytes: a 0x00 goes in front when the top bit
// is set, so that the number does not read as negative.
void AppendSshMpint(std::string& out, std::string_view magnitude);

// Reads SSH's wire format off the front of bytes that may come from anyone. A read that does
// not fit in what is left gives nullopt and leaves the rest as it was.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : rest_(bytes) {}

  std::optional<std::uint8_t> Byte();
  std::optional<std::uint32_t> Uint32();  // big-endian
  std::optional<std::string_view> String();

  // What is not read yet.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Standard base64 with '=' padding, on one line.
std::string Base64Encode(std::string_view bytes);

// The bytes of standard base64, with or without its padding; nullopt for any other byte, for
// a length no encoding gives, and for a padded group whose unused bits are not zero.
std::optional<std::string> Base64Decode(std::string_view text);
