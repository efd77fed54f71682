#pragma once

// The character set PuTTY shows a session's text in, decided as PuTTY decides it from the
// stored "LineCodePage" and the font's Windows character set.

#include <cstdint>
#include <string_view>

// What Windows says of its code pages (GetACP, GetOEMCP, GetCPInfo). Asked only when a
// session's character set depends on the machine; tests pass their own.
struct CodePageReader {
  std::uint32_t (*ansi)() = nullptr;
  std::uint32_t (*oem)() = nullptr;
  // The most bytes one character takes in codePage; 0 for a code page the machine lacks.
  std::uint32_t (*maxCharBytes)(std::uint32_t codePage) = nullptr;
};

// The code page of one of PuTTY's own character sets that no code page number names
// (HP-ROMAN8, VSCII, DEC-MCS, Mazovia).
inline constexpr std::uint32_t kNoCodePage = 0;

// Code page numbers of the sets that Windows has no number for but the convention 28590 + n
// gives: ISO-8859-10, -11, -14 and -16.
inline constexpr std::uint32_t kIso8859Base = 28590;

// The code page of a font of the Windows character set fontCharSet, as TranslateCharsetInfo
// gives it: the OEM code page for OEM_CHARSET, the ANSI code page for a set that does not
// translate (DEFAULT_CHARSET among them). Only the number's low byte counts, as in the font
// PuTTY asks Windows for.
std::uint32_t FontCodePage(std::uint32_t fontCharSet, const CodePageReader& machine);

// The code page PuTTY shows text in for a stored "LineCodePage": 65001 for UTF-8, 28590 + n
// for ISO-8859-n, kNoCodePage for a set of its own that has no number. PuTTY's own names are
// matched as PuTTY matches them (letter case and all but letters, digits and ':' ignored, a
// prefix enough), then the Japanese builds' Shift_JIS (932), EUC-JP (20932) and ISO-2022-JP
// (50220), then "CPnnn". "Use font encoding", an unknown name, and a code page that the
// machine lacks or that takes more than one byte a character, mean the code page of the
// session's font (fontCharSet).
std::uint32_t SessionCodePage(std::string_view lineCodePage, std::uint32_t fontCharSet,
                              const CodePageReader& machine);
