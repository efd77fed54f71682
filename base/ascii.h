#pragma once

// Byte classes and forms that both halves read and write. ASCII only, on purpose: the bytes of a
// double-byte character never count as letters, digits or host characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline constexpr bool IsAsciiAlnum(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A blank or a tab: what separates fields in the lines both programs read.
inline constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a hex digit of either letter case; -1 for any other byte.
inline constexpr int HexDigitValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline constexpr bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

inline constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// a and b the same but for the letter case of ASCII letters.
inline constexpr bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Letters, digits, '.', '-' and '_': what a host name is made of, and what a proxy URL's user
// and password may hold unencoded.
inline constexpr bool IsHostNameByte(char c) {
  return IsAsciiAlnum(c) || c == '.' || c == '-' || c == '_';
}

// '%' and the byte's two upper-case hex digits.
inline void AppendPercentHex(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// A port written in decimal: one to five digits, from 1 to 65535.
inline std::optional<std::uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t port = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}
