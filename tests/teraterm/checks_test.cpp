/*
 * Table-driven tests of the checks that decide what may go onto the terminal's command line. They
 * cover which hosts and port forwardings stand as a single unquoted word the terminal reads as
 * intended, how serial port names become numbers, and how text is cut without splitting a
 * double-byte character. Each test walks an array of inputs with their expected results and prints
 * the input, escaped, on failure.
 */
#include "teraterm/checks.h"
#include "teraterm/terminal_connection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// A host is accepted only if it is one word that does not begin with '/' or '-', contains no
// quote, ';', control byte, blank or bracket, and is from 1 to 255 bytes long. Double-byte text is
// accepted. "box/M=…" passes because only a word's first character marks it as an option.
TEST(IsSafeHost, OnlyWhatTheTerminalReadsAsAHost) {
  const std::pair<std::string, bool> cases[] = {
      {"box", true},
      {"box.example.com", true},
      {"10.0.0.5", true},
      {"fe80::1", true},
      {"\x93\xFA\x96\x7B", true},
      {"box/M=\\\\server\\share\\x.ttl/X=", true},  // one word, read as the host
      {"box-1", true},
      {"", false},
      {"-ssh-f=FILE", false},
      {"-", false},
      {"/F=x", false},
      {"/M=\\\\server\\share\\x.ttl/X=", false},
      {"a\"b", false},
      {"\"/M=x\"", false},
      {"box;x", false},
      {";", false},
      {"box\x01", false},
      {"box\x1F", false},
      {"\tbox", false},
      {"box\r\n", false},
      {"[::1]", false},
      {"fe80::1]", false},
      // A blank would split the unquoted host word: "box /M=x.ttl" is two words.
      {"box /M=x.ttl", false},
      {"a b", false},
      {std::string(255, 'h'), true},
      {std::string(256, 'h'), false},
  };
  for (const auto& [host, safe] : cases) {
    EXPECT_EQ(IsSafeHost(host), safe) << testing::PrintToString(host);
  }
}

// Colons appear only in the IPv6 forms; plain names and dotted IPv4 addresses have none.
TEST(IsIpv6Literal, AnyColonLeftAfterSplitting) {
  EXPECT_TRUE(IsIpv6Literal("fe80::1"));
  EXPECT_TRUE(IsIpv6Literal("::1"));
  EXPECT_FALSE(IsIpv6Literal("box"));
  EXPECT_FALSE(IsIpv6Literal("10.0.0.1"));
}

// ---------------------------------------------------------------------------------------------
// Pieces of the connection

TEST(ComPortNumber, ComOneTo256InEitherForm) {
  // A result of 0 means "no port". Only COM1 to COM256 count, in any letter case, either bare or
  // after "\\.\". A leading zero, surrounding blanks, trailing text, the "\\?\" prefix, and digit
  // strings far beyond 256 all give 0.
  const std::pair<std::string, std::int32_t> cases[] = {
      {"COM1", 1},      {"com3", 3},       {"Com12", 12},     {"\\\\.\\COM10", 10},
      {"\\\\.\\com3", 3}, {"COM256", 256},  {"COM257", 0},     {"COM0", 0},
      {"COM01", 0},     {"LPT1", 0},       {"COM", 0},        {"COM3x", 0},
      {"COM-1", 0},     {"COM1000", 0},    {" COM1", 0},      {"COM1 ", 0},
      {"\\\\.\\LPT1", 0}, {"", 0},         {"\\\\?\\COM3", 0}, {"COM99999999999", 0},
  };
  for (const auto& [line, number] : cases) {
    EXPECT_EQ(ComPortNumber(line), number) << testing::PrintToString(line);
  }
}

// The host build steps code page 932 by its own rule: lead bytes 0x81-0x9F and 0xE0-0xFC.
TEST(CutAtCharacter, NeverSplitsADoubleByteCharacter) {
  // Forty-eight single bytes put the next character at byte 49. In a48 + "\x95\x5C" with a limit
  // of 49, the lead byte would fit but its trail byte would not, so the cut falls at 48.
  const std::string a48(48, 'a');
  const struct {
    std::string text;
    std::size_t maxBytes;
    std::string expected;
  } cases[] = {
      {"", 49, ""},
      {"title", 49, "title"},
      {"title", 0, ""},
      {std::string(60, 'a'), 49, std::string(49, 'a')},
      {a48 + "\x95\x5C", 49, a48},                    // 表 across byte 49
      {a48 + "a\x95\x5C", 49, a48 + "a"},
      {std::string(47, 'a') + "\x95\x5C" + "x", 49, std::string(47, 'a') + "\x95\x5C"},
      {a48 + "\x81\x40", 49, a48},
      {a48 + "\x9F\x40", 49, a48},
      {a48 + "\xE0\x40", 49, a48},
      {a48 + "\xFC\x40", 49, a48},
      {a48 + "\x80\x40", 49, a48 + "\x80"},            // not a lead byte: one byte each
      {a48 + "\xA0\x40", 49, a48 + "\xA0"},
      {a48 + "\xB1\x40", 49, a48 + "\xB1"},            // half-width katakana
      {a48 + "\xFD\x40", 49, a48 + "\xFD"},
      {"ab\x95", 3, "ab\x95"},                         // a lead byte at the end stands alone
  };
  // The limit is printed with the text, since the same text is tried with several limits.
  for (const auto& c : cases) {
    EXPECT_EQ(CutAtCharacter(c.text, c.maxBytes), c.expected)
        << testing::PrintToString(c.text) << " " << c.maxBytes;
  }
}

// A forwarding must begin with an uppercase L, R or D and have something after that letter. The
// rest may hold only host characters, digits, colons and brackets; ',', ';', quotes, tabs,
// slashes, backslashes, '=' and double-byte bytes are all refused.
TEST(IsSafeForwarding, OnlyHostCharactersDigitsAndColons) {
  const std::pair<std::string, bool> cases[] = {
      {"L8080:localhost:80", true},
      {"R2222:localhost:22", true},
      {"D1080", true},
      {"L127.0.0.1:8080:db.example_1-x:5432", true},
      {"R[::1]:2222:[fe80::1]:22", true},
      {"L", false},
      {"D", false},
      {"", false},
      {"X1080", false},
      {"l8080:h:80", false},
      {"4L8080:h:80", false},
      {"L9090:h /M=x.ttl:1", false},
      {"L8080:a,b:1", false},  // the terminal reads ',' as the start of another forwarding
      {"L8080:a;b:1", false},
      {"L8080:a\"b:1", false},
      {"L8080:a\tb:1", false},
      {"L8080:a/b:1", false},
      {"L8080:a\\b:1", false},
      {"L8080:h:80=", false},
      {"L8080:\x93\xFA:80", false},
  };
  for (const auto& [forwarding, safe] : cases) {
    EXPECT_EQ(IsSafeForwarding(forwarding), safe) << testing::PrintToString(forwarding);
  }
}

}  // namespace
