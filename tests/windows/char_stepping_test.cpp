// The host build steps through code page 932 by its own lead-byte rule; it must agree with the
// platform's CharNextA for every byte.

#include <windows.h>

#include <gtest/gtest.h>

#include "cmdline/characters.h"

TEST(CharStepping, AnsiCodePageIs932) { ASSERT_EQ(GetACP(), 932u); }

TEST(CharStepping, LeadByteRuleMatchesCharNextAForEveryByte) {
  for (int value = 1; value < 256; ++value) {
    const char text[] = {static_cast<char>(value), 'x', '\0'};
    const std::ptrdiff_t platformStep = CharNextA(text) - text;
    EXPECT_EQ(platformStep, IsCp932LeadByte(static_cast<unsigned char>(value)) ? 2 : 1)
        << "byte 0x" << std::hex << value;
    const char alone[] = {static_cast<char>(value), '\0'};
    EXPECT_EQ(CharNextA(alone) - alone, 1) << "byte 0x" << std::hex << value << " before NUL";
  }
  const char empty[] = "";
  EXPECT_EQ(CharNextA(empty), empty);
}
