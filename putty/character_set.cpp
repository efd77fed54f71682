#include "putty/character_set.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "base/reader.h"

namespace {

// PuTTY shows text in the font's code page for this name.
constexpr std::string_view kFontEncoding = "Use font encoding";
constexpr std::uint32_t kUtf8 = 65001;

struct CharacterSetRow {
  std::string_view name;  // the name PuTTY writes
  std::uint32_t codePage;
};

// PuTTY's own list, in its order: the first name that the stored text begins like wins.
constexpr CharacterSetRow kCharacterSets[] = {
    {"UTF-8", kUtf8},
    {"ISO-8859-1:1998 (Latin-1, West Europe)", kIso8859Base + 1},
    {"ISO-8859-2:1999 (Latin-2, East Europe)", kIso8859Base + 2},
    {"ISO-8859-3:1999 (Latin-3, South Europe)", kIso8859Base + 3},
    {"ISO-8859-4:1998 (Latin-4, North Europe)", kIso8859Base + 4},
    {"ISO-8859-5:1999 (Latin/Cyrillic)", kIso8859Base + 5},
    {"ISO-8859-6:1999 (Latin/Arabic)", kIso8859Base + 6},
    {"ISO-8859-7:1987 (Latin/Greek)", kIso8859Base + 7},
    {"ISO-8859-8:1999 (Latin/Hebrew)", kIso8859Base + 8},
    {"ISO-8859-9:1999 (Latin-5, Turkish)", kIso8859Base + 9},
    {"ISO-8859-10:1998 (Latin-6, Nordic)", kIso8859Base + 10},
    {"ISO-8859-11:2001 (Latin/Thai)", kIso8859Base + 11},
    {"ISO-8859-13:1998 (Latin-7, Baltic)", kIso8859Base + 13},
    {"ISO-8859-14:1998 (Latin-8, Celtic)", kIso8859Base + 14},
    {"ISO-8859-15:1999 (Latin-9, \"euro\")", kIso8859Base + 15},
    {"ISO-8859-16:2001 (Latin-10, Balkan)", kIso8859Base + 16},
    {"KOI8-U", 21866},
    {"KOI8-R", 20866},
    {"HP-ROMAN8", kNoCodePage},
    {"VSCII", kNoCodePage},
    {"DEC-MCS", kNoCodePage},
    {"Win1250 (Central European)", 1250},
    {"Win1251 (Cyrillic)", 1251},
    {"Win1252 (Western)", 1252},
    {"Win1253 (Greek)", 1253},
    {"Win1254 (Turkish)", 1254},
    {"Win1255 (Hebrew)", 1255},
    {"Win1256 (Arabic)", 1256},
    {"Win1257 (Baltic)", 1257},
    {"Win1258 (Vietnamese)", 1258},
    {"CP437", 437},
    {"CP620 (Mazovia)", kNoCodePage},
    {"CP819", kIso8859Base + 1},
    {"CP852", 852},
    {"CP878", 20866},
    {kFontEncoding, kNoCodePage},
};

// Windows character sets of fonts and their code pages, as TranslateCharsetInfo gives them.
struct FontCharSetRow {
  std::uint32_t charSet;
  std::uint32_t codePage;
};
constexpr FontCharSetRow kFontCharSets[] = {
    {0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};
constexpr std::uint32_t kOemCharSet = 255;

// Names that Japanese builds of PuTTY store, in the loose form; read after PuTTY's own list.
struct JapaneseName {
  std::string_view loose;
  std::uint32_t codePage;
};
constexpr JapaneseName kJapaneseNames[] = {
    {"shiftjis", 932}, {"sjis", 932}, {"eucjp", 20932}, {"iso2022jp", 50220},
};

// Only letters, digits and ':' count, letter case ignored.
std::string Loose(std::string_view text) {
  std::string loose;
  for (const char c : text) {
    if (IsAsciiAlnum(c) || c == ':') loose += AsciiLower(c);
  }
  return loose;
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

std::uint32_t FontCodePage(std::uint32_t fontCharSet, const CodePageReader& machine) {
  fontCharSet &= 0xFF;  // a font asks Windows for a character set of one byte
  if (fontCharSet == kOemCharSet) return Ask(machine.oem);
  for (const FontCharSetRow& row : kFontCharSets) {
    if (row.charSet == fontCharSet) return row.codePage;
  }
  return Ask(machine.ansi);  // DEFAULT_CHARSET and any other that does not translate
}

std::uint32_t SessionCodePage(std::string_view lineCodePage, std::uint32_t fontCharSet,
                              const CodePageReader& machine) {
  const std::string stored = Loose(lineCodePage);
  for (const CharacterSetRow& row : kCharacterSets) {
    if (Loose(row.name).compare(0, stored.size(), stored) == 0) {
      if (row.name == kFontEncoding) return FontCodePage(fontCharSet, machine);
      return row.codePage;
    }
  }
  // Not PuTTY's own: Japanese builds store these, and their users mean them.
  for (const JapaneseName& row : kJapaneseNames) {
    if (stored.starts_with(row.loose)) return row.codePage;
  }
  const std::optional<std::uint32_t> written = CodePageNumber(lineCodePage);
  if (!written) return FontCodePage(fontCharSet, machine);
  std::uint32_t number = *written;
  if (number == 0) number = Ask(machine.ansi);
  if (number == 1) number = Ask(machine.oem);
  // PuTTY takes UTF-8 as it is; any other page must be one the machine has, of single bytes.
  if (number != kUtf8) {
    const std::uint32_t bytes =
        number > 65535 || machine.maxCharBytes == nullptr ? 0 : machine.maxCharBytes(number);
    if (bytes != 1) return FontCodePage(fontCharSet, machine);
  }
  return number;
}
