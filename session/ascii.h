#pragma once

// Byte classes and forms shared by the session's rules. ASCII only, on purpose: the bytes of a
// double-byte character never count as letters, digits or host characters.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline constexpr bool IsAsciiAlnum(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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
