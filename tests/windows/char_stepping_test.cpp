// The launcher steps characters by the ANSI code page's lead bytes through KERNEL32, and the
// host build by code page 932's rule; both must agree with the platform's CharNextA and
// CharPrevA, which the launcher no longer loads USER32 for.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/characters.h"

TEST(CharStepping, AnsiCodePageIs932) { ASSERT_EQ(GetACP(), 932u); }

TEST(CharStepping, LeadByteRulesMatchCharNextAForEveryByte) {
  for (int value = 1; value < 256; ++value) {
    const char text[] = {static_cast<char>(value), 'x', '\0'};
    const std::ptrdiff_t platformStep = CharNextA(text) - text;
    const auto byte = static_cast<unsigned char>(value);
    EXPECT_EQ(platformStep, IsCp932LeadByte(byte) ? 2 : 1) << "byte 0x" << std::hex << value;
    EXPECT_EQ(platformStep, IsLeadByte(byte) ? 2 : 1) << "byte 0x" << std::hex << value;
    const char alone[] = {static_cast<char>(value), '\0'};
    EXPECT_EQ(CharNextA(alone) - alone, 1) << "byte 0x" << std::hex << value << " before NUL";
  }
  const char empty[] = "";
  EXPECT_EQ(CharNextA(empty), empty);
}

// Every position of texts that mix single bytes, double-byte characters with 0x5C and 0x22
// trail bytes, and a lead byte before the end, stepped forward and back both ways.
TEST(CharStepping, NextAndPrevAgreeWithCharNextAAndCharPrevA) {
  const std::string texts[] = {
      "",
      "plain \"quoted\" a\\b",
      "\x95\x5C\x22 x",                          // 表" x
      "\x93\xFA\x96\x7B\x81\x40\xE0\x5C\xFC\xFC",  // 日本, a full-width blank, lead bytes at the edges
      "a\x81",                                   // a lead byte just before the end
      "\xA0\xDF\xFD\xFE\xFF\x80\x7F",            // single bytes above 0x7F
  };
  for (const std::string& text : texts) {
    const char* start = text.c_str();
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const char* p = start + at;
      EXPECT_EQ(NextChar(p), CharNextA(p)) << testing::PrintToString(text) << " at " << at;
      EXPECT_EQ(PrevChar(start, p), CharPrevA(start, p))
          << testing::PrintToString(text) << " at " << at;
    }
  }
}
