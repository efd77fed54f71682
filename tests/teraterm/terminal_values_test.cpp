#include "teraterm/terminal_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "putty/character_set.h"
#include "putty/log_file.h"

namespace {

// The character set PuTTY shows a session's text in, by the terminal's name for it.
std::optional<std::string> TerminalCharacterSet(std::string_view lineCodePage,
                                                std::uint32_t fontCharSet,
                                                const CodePageReader& machine) {
  return TerminalCodePageName(SessionCodePage(lineCodePage, fontCharSet, machine));
}

// PuTTY's log file name in the terminal's forms.
std::optional<std::string> TerminalLogFileName(std::string_view putty,
                                               std::string_view currentDirectory) {
  return ::TerminalLogFileName(ReadLogFileName(putty, currentDirectory));
}

// Machines as Windows describes them: a Western one (ANSI 1252, OEM 850) and a Japanese one
// (932 for both). Each knows the code pages listed, of one byte a character unless named.
std::uint32_t MaxCharBytes(std::uint32_t codePage) {
  static constexpr std::uint32_t kDoubleByte[] = {932, 936, 949, 950};
  static constexpr std::uint32_t kSingleByte[] = {437,  737,  775,   850,   852,   866,  874,
                                                  1250, 1251, 1252,  1253,  1254,  1255, 1256,
                                                  1257, 1258, 20866, 28591, 28605, 1047};
  for (const std::uint32_t page : kDoubleByte) {
    if (page == codePage) return 2;
  }
  for (const std::uint32_t page : kSingleByte) {
    if (page == codePage) return 1;
  }
  return 0;
}
const CodePageReader kWesternMachine = {[] { return std::uint32_t{1252}; },
                                        [] { return std::uint32_t{850}; }, MaxCharBytes};
const CodePageReader kJapaneseMachine = {[] { return std::uint32_t{932}; },
                                         [] { return std::uint32_t{932}; }, MaxCharBytes};

struct CharacterSetCase {
  std::string lineCodePage;
  std::optional<std::string> terminal;  // nullopt: the terminal keeps its own setting
  std::uint32_t fontCharSet = 0;        // ANSI_CHARSET, PuTTY's default
  bool japaneseMachine = false;
  friend std::ostream& operator<<(std::ostream& out, const CharacterSetCase& c) {
    return out << testing::PrintToString(c.lineCodePage) << " font " << c.fontCharSet
               << (c.japaneseMachine ? " on a Japanese machine" : "");
  }
};

const CharacterSetCase kCharacterSetCases[] = {
    // Every name PuTTY writes.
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
    {"KOI8-U", std::nullopt},
    {"KOI8-R", "KOI8-R"},
    {"HP-ROMAN8", std::nullopt},
    {"VSCII", std::nullopt},
    {"DEC-MCS", std::nullopt},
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
    {"CP620 (Mazovia)", std::nullopt},
    {"CP819", "ISO8859-1"},
    {"CP852", "CP852"},
    {"CP878", "KOI8-R"},
    {"Use font encoding", "CP1252"},  // the default font's code page
    // Other code pages as PuTTY writes them: the terminal's where it has one.
    {"CP866", "CP866"},
    {"CP850", "CP850"},
    {"CP737", "CP737"},
    {"CP874", "CP874"},
    {"CP1251", "CP1251"},
    {"IBM437", "CP437"},
    {"CP1047", std::nullopt},  // the machine has it; the terminal does not
    // Code pages of sets the terminal has under another name.
    {"CP65001", "UTF-8"},
    {"CP20866", "KOI8-R"},
    {"CP28591", "ISO8859-1"},
    {"CP28605", "ISO8859-15"},
    // The machine's own: 0 its ANSI code page, 1 its OEM code page.
    {"CP0", "CP1252"},
    {"CP1", "CP850"},
    {"CP0", "CP1252", 0, true},  // 932 takes two bytes: the font's code page
    // Loose forms, read as PuTTY reads them.
    {"", "UTF-8"},
    {"utf8", "UTF-8"},
    {"utf-8", "UTF-8"},
    {"UTF", "UTF-8"},
    {"iso-8859-1", "ISO8859-1"},
    {"ISO8859-15", "ISO8859-15"},
    {"iso 8859 2", "ISO8859-2"},
    {"ISO-8859-1:1998", "ISO8859-1"},
    {"win1251", "CP1251"},
    {"WIN-1252", "CP1252"},
    {"koi8r", "KOI8-R"},
    {"cp819", "ISO8859-1"},
    {"Cp 852", "CP852"},
    {"use font", "CP1252"},
    {"CP", "CP437"},  // a prefix of the first such name
    // Names PuTTY cannot use are shown in the font's code page: unknown ones, double-byte
    // code pages, code pages the machine lacks, and numbers written loosely.
    {"latin1", "CP1252"},
    {"ISO-8859-12", "CP1252"},
    {"CPxyz", "CP1252"},
    {"CP932", "CP1252"},
    {"CP936", "CP1252"},
    {"CP28600", "CP1252"},
    {"CP99999", "CP1252"},
    {"CP 866", "CP1252"},
    {"CP932", "SJIS", 128},
    {"CP949", "KS5601", 129},
    {"latin1", "SJIS", 128},
    // Names of Japanese builds, after PuTTY's own list, whatever the font.
    {"Shift_JIS", "SJIS"},
    {"shift-jis", "SJIS"},
    {"SJIS", "SJIS"},
    {"sjis (Japanese)", "SJIS"},
    {"EUC-JP", "EUC"},
    {"euc_jp", "EUC"},
    {"ISO-2022-JP", "JIS"},
    {"iso2022jp", "JIS"},
    {"EUC-KR", "CP1252"},  // only the Japanese ones
    {"Shift", "CP1252"},   // a prefix of a Japanese name is no such name
    // Each font character set with "Use font encoding", as TranslateCharsetInfo turns it.
    {"Use font encoding", "SJIS", 128},
    {"Use font encoding", "KS5601", 129},
    {"Use font encoding", "GB2312", 134},
    {"Use font encoding", "BIG5", 136},
    {"Use font encoding", "CP1253", 161},
    {"Use font encoding", "CP1254", 162},
    {"Use font encoding", "CP1258", 163},
    {"Use font encoding", "CP1255", 177},
    {"Use font encoding", "CP1256", 178},
    {"Use font encoding", "CP1257", 186},
    {"Use font encoding", "CP1251", 204},
    {"Use font encoding", "CP874", 222},
    {"Use font encoding", "CP1250", 238},
    {"Use font encoding", "CP850", 255},           // OEM_CHARSET: the OEM code page
    {"Use font encoding", "SJIS", 255, true},
    {"Use font encoding", "CP1252", 1},            // DEFAULT_CHARSET: the ANSI code page
    {"Use font encoding", "SJIS", 1, true},
    {"Use font encoding", std::nullopt, 2},        // SYMBOL_CHARSET: 42, no terminal's
    {"Use font encoding", std::nullopt, 130},      // JOHAB_CHARSET: 1361, no terminal's
    {"Use font encoding", "SJIS", 0x180},          // a font's character set is one byte
    {"Use font encoding", "CP1252", 0x100},
    {"Use font encoding", "CP1252", 0, true},      // ANSI_CHARSET is 1252 anywhere
    {"Use font encoding", "CP850", 0xFFFFFFFF},
};

class TerminalCharacterSetTest : public testing::TestWithParam<CharacterSetCase> {};

TEST_P(TerminalCharacterSetTest, GivesTheTerminalsExactName) {
  const CharacterSetCase& c = GetParam();
  EXPECT_EQ(TerminalCharacterSet(c.lineCodePage, c.fontCharSet,
                                 c.japaneseMachine ? kJapaneseMachine : kWesternMachine),
            c.terminal);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalCharacterSetTest, testing::ValuesIn(kCharacterSetCases));

// A set that does not depend on the machine is decided without asking it.
TEST(TerminalCharacterSetTest, AsksTheMachineOnlyWhenTheFontDecides) {
  const CodePageReader nobody;
  EXPECT_EQ(TerminalCharacterSet("KOI8-R", 128, nobody), "KOI8-R");
  EXPECT_EQ(TerminalCharacterSet("Shift_JIS", 0, nobody), "SJIS");
  EXPECT_EQ(TerminalCharacterSet("Use font encoding", 128, nobody), "SJIS");
  EXPECT_EQ(TerminalCharacterSet("Use font encoding", 1, nobody), std::nullopt);
}

struct LogNameCase {
  std::string putty;
  std::string currentDirectory;
  std::optional<std::string> terminal;  // nullopt: the terminal cannot write that name
  friend std::ostream& operator<<(std::ostream& out, const LogNameCase& c) {
    return out << testing::PrintToString(c.putty) << " in "
               << testing::PrintToString(c.currentDirectory);
  }
};

const std::string kHere = "C:\\Users\\me";

const LogNameCase kLogNameCases[] = {
    {"C:\\logs\\&Y-&M-&D-&T.log", kHere, "C:\\logs\\%Y-%m-%d-%H%M%S.log"},
    {"C:\\logs\\&H_&P.log", kHere, "C:\\logs\\&h_&p.log"},
    {"C:\\logs\\&y&m&d&t&h&p.log", kHere, "C:\\logs\\%Y%m%d%H%M%S&h&p.log"},
    {"C:\\logs\\plain.log", kHere, "C:\\logs\\plain.log"},
    {"C:\\logs\\100%.log", kHere, "C:\\logs\\100%%.log"},
    {"C:\\logs\\%Y%%.log", kHere, "C:\\logs\\%%Y%%%%.log"},
    {"C:\\logs\\a&&", kHere, "C:\\logs\\a&"},
    {"C:\\logs\\a&", kHere, "C:\\logs\\a"},  // PuTTY drops a lone '&' at the end
    // "&&" is PuTTY's '&', and the lone '&' after it goes: the '&' ends the name.
    {"C:\\logs\\a&&&", kHere, "C:\\logs\\a&"},
    // A literal '&' the terminal would drop or expand.
    {"C:\\logs\\a&&b.log", kHere, std::nullopt},
    {"C:\\logs\\&&h.log", kHere, std::nullopt},
    {"C:\\logs\\a&x.log", kHere, std::nullopt},
    {"C:\\logs\\a&u.log", kHere, std::nullopt},
    // PuTTY writes what an '&' brings in without characters Windows forbids in file names:
    // "a&.b.log", which the terminal cannot write.
    {"C:\\logs\\a&\\b.log", kHere, std::nullopt},
    // A name on a drive of its own stands as it is, for the terminal to open as Windows does.
    {"D:x.log", kHere, "D:x.log"},
    {"d:&Y.log", kHere, "d:%Y.log"},
    // Placeholders in a folder, which the terminal does not expand.
    {"C:\\&Y\\x.log", kHere, std::nullopt},
    {"C:\\logs-&h\\x.log", kHere, std::nullopt},
    {"C:/logs/&P/x.log", kHere, std::nullopt},
    {"&H\\x.log", kHere, std::nullopt},
    // In a folder '%' and a literal '&' stay as they are.
    {"C:\\100%\\x.log", kHere, "C:\\100%\\x.log"},
    {"C:\\a&&b\\x.log", kHere, "C:\\a&b\\x.log"},
    {"C:\\a&&b\\&D.log", kHere, "C:\\a&b\\%d.log"},
    {"C:/logs/&D.log", kHere, "C:/logs/%d.log"},
    // Relative names are made absolute against the current folder.
    {"putty.log", kHere, "C:\\Users\\me\\putty.log"},
    {"putty.log", "C:\\", "C:\\putty.log"},
    {"logs\\&H.log", kHere, "C:\\Users\\me\\logs\\&h.log"},
    {"&T.log", "D:\\work", "D:\\work\\%H%M%S.log"},
    {"x.log", "C:\\100% & more", "C:\\100% & more\\x.log"},
    {"\\logs\\x.log", "D:\\work", "D:\\logs\\x.log"},
    {"/logs/x.log", "D:\\work", "D:/logs/x.log"},
    {"\\\\server\\share\\&D.log", kHere, "\\\\server\\share\\%d.log"},
    {"x.log", "\\\\server\\share", "\\\\server\\share\\x.log"},
    {"\\logs\\x.log", "\\\\server\\share\\dir", "\\\\server\\share\\logs\\x.log"},
    {"\\x.log", "\\\\server\\share", "\\\\server\\share\\x.log"},
    // 表 (0x95 0x5C): its trail byte is no folder separator.
    {"C:\\\x95\x5C\\&Y.log", kHere, "C:\\\x95\x5C\\%Y.log"},
    {"C:\\logs\\&Y\x95\x5C.log", kHere, "C:\\logs\\%Y\x95\x5C.log"},
    {"C:\\logs\\%\x95\x5C.log", kHere, "C:\\logs\\%%\x95\x5C.log"},
    {"C:\\\x95\x5C&&\\x.log", kHere, "C:\\\x95\x5C&\\x.log"},
    {"x.log", "C:\\\x95\x5C", "C:\\\x95\x5C\\x.log"},
    {"x.log", "C:\\\x95\x5C\\", "C:\\\x95\x5C\\x.log"},
    {"\\x.log", "\\\\server\\\x95\x5C\\dir", "\\\\server\\\x95\x5C\\x.log"},
};

class TerminalLogFileNameTest : public testing::TestWithParam<LogNameCase> {};

TEST_P(TerminalLogFileNameTest, InTheTerminalsForms) {
  EXPECT_EQ(TerminalLogFileName(GetParam().putty, GetParam().currentDirectory),
            GetParam().terminal);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalLogFileNameTest, testing::ValuesIn(kLogNameCases));

struct ProxyCase {
  ProxySettings proxy;
  std::optional<std::string> url;  // nullopt: the terminal cannot take this proxy
  friend std::ostream& operator<<(std::ostream& out, const ProxyCase& c) {
    return out << c.proxy.method << " " << testing::PrintToString(std::string(c.proxy.host))
               << ":" << c.proxy.port << " "
               << testing::PrintToString(std::string(c.proxy.userName)) << " "
               << testing::PrintToString(std::string(c.proxy.password));
  }
};

const ProxyCase kProxyCases[] = {
    {{1, "proxy", 1080, "", ""}, "socks4://proxy:1080"},
    {{2, "proxy", 1080, "", ""}, "socks5://proxy:1080"},
    {{3, "proxy", 80, "", ""}, "http://proxy:80"},
    {{4, "proxy", 23, "", ""}, "telnet://proxy:23"},
    {{3, "proxy.corp.example", 3128, "me", "pw"}, "http://me:pw@proxy.corp.example:3128"},
    {{3, "proxy", 3128, "me", ""}, "http://me:@proxy:3128"},
    {{2, "proxy", 1080, "", "pw"}, "socks5://proxy:1080"},
    {{3, "proxy", 3128, "a@b:c d%e", "p@s:s w%"},
     "http://a%40b%3Ac%20d%25e:p%40s%3As%20w%25@proxy:3128"},
    {{3, "proxy", 3128, "DOMAIN\\me", "x/y;z\"q"},
     "http://DOMAIN%5Cme:x%2Fy%3Bz%22q@proxy:3128"},
    {{3, "proxy", 3128, "\xE9t\xE9", "\x0A\x7E\xFF"}, "http://%E9t%E9:%0A%7E%FF@proxy:3128"},
    {{3, "proxy", 3128, "a-b.c_d", "Z09"}, "http://a-b.c_d:Z09@proxy:3128"},
    {{2, "fe80::1", 1080, "", ""}, "socks5://[fe80::1]:1080"},
    {{2, "[fe80::1]", 1080, "", ""}, "socks5://[fe80::1]:1080"},
    {{3, "10.0.0.1", 1, "", ""}, "http://10.0.0.1:1"},
    {{3, "proxy_1-a", 65535, "", ""}, "http://proxy_1-a:65535"},
    // What the terminal cannot take.
    {{3, "proxy", 0, "", ""}, std::nullopt},
    {{3, "proxy", 65536, "", ""}, std::nullopt},
    {{3, "proxy", -1, "", ""}, std::nullopt},
    {{0, "proxy", 80, "", ""}, std::nullopt},
    {{5, "proxy", 80, "", ""}, std::nullopt},
    {{6, "proxy", 80, "", ""}, std::nullopt},
    {{-1, "proxy", 80, "", ""}, std::nullopt},
    {{3, "", 80, "", ""}, std::nullopt},
    {{3, "proxy corp", 80, "", ""}, std::nullopt},
    {{3, "proxy/x", 80, "", ""}, std::nullopt},
    {{3, "me@proxy", 80, "", ""}, std::nullopt},
    {{3, "proxy;x", 80, "", ""}, std::nullopt},
    {{3, "proxy\"x", 80, "", ""}, std::nullopt},
    {{3, "proxy\t", 80, "", ""}, std::nullopt},
    {{3, "pr\x95\x5Cxy", 80, "", ""}, std::nullopt},
    {{3, "proxy%41", 80, "", ""}, std::nullopt},
    // The connection's own host check: no option-like start, no stray bracket.
    {{3, "-proxy", 80, "", ""}, std::nullopt},
    {{3, "[fe80::1", 80, "", ""}, std::nullopt},
    {{3, "fe80::1]", 80, "", ""}, std::nullopt},
    {{3, "[]", 80, "", ""}, std::nullopt},
};

class TerminalProxyUrlTest : public testing::TestWithParam<ProxyCase> {};

TEST_P(TerminalProxyUrlTest, InTheProxyPluginsForm) {
  EXPECT_EQ(TerminalProxyUrl(GetParam().proxy), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalProxyUrlTest, testing::ValuesIn(kProxyCases));

TEST(PercentEncode, EveryByteOutsideTheUnreservedSetInUpperCaseHex) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._", "AZaz09-._"},
      {"a b", "a%20b"},
      {"@:%/", "%40%3A%25%2F"},
      {"~!*'()", "%7E%21%2A%27%28%29"},
      {std::string("\0\x1F\x7F", 3), "%00%1F%7F"},
      {"\x95\x5C\xFF\xab", "%95%5C%FF%AB"},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(PercentEncode(text), encoded) << testing::PrintToString(text);
  }
}

}  // namespace
