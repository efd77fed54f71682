// Hex numbers, SSH's wire format and base64.

#include "base/wire.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// maxBits is the widest magnitude accepted; bytes is the expected big-endian magnitude without
// leading zero bytes, or nullopt when the text is refused.
struct HexCase {
  const char* text;
  std::size_t maxBits;
  std::optional<std::string> bytes;
};

// The text must start with a lowercase 0x and hold only hex digits. For example 0x100 needs nine
// bits, so it fails at 8 and gives 01 00 at 9, and 0xabc pads to 0a bc.
const HexCase kHexCases[] = {
    {"0x0", 8, std::string()},
    {"0x000", 8, std::string()},
    {"0xff", 8, std::string("\xff")},
    {"0x100", 8, std::nullopt},
    {"0x100", 9, std::string("\x01\x00", 2)},
    {"0x00ff", 8, std::string("\xff")},
    {"0xabc", 12, std::string("\x0a\xbc")},
    {"0xABC", 12, std::string("\x0a\xbc")},
    {"0x7", 3, std::string("\x07")},
    {"0x8", 3, std::nullopt},
    {"0x", 8, std::nullopt},
    {"0", 8, std::nullopt},
    {"ff", 8, std::nullopt},
    {"0xg", 8, std::nullopt},
    {"0x 1", 8, std::nullopt},
    {"x0x1", 8, std::nullopt},
};

TEST(ParseHexNumberTest, GivesTheMagnitudeWithinItsLimit) {
  for (const HexCase& c : kHexCases) {
    EXPECT_EQ(ParseHexNumber(c.text, c.maxBits), c.bytes) << c.text << " " << c.maxBits;
  }
}

// magnitude is an unsigned big-endian number; wire is its mpint form, a four-byte length and then
// the bytes.
struct MpintCase {
  std::string magnitude;
  std::string wire;
};

// RFC 4251's examples of section 5, the positive ones.
const MpintCase kMpintCases[] = {
    {"", std::string("\0\0\0\0", 4)},
    {"\x09\xa3\x78\xf9\xb2\xe3\x32\xa7",
     std::string("\0\0\0\x08\x09\xa3\x78\xf9\xb2\xe3\x32\xa7", 12)},
    {"\x80", std::string("\0\0\0\x02\0\x80", 6)},
    {"\x7f", std::string("\0\0\0\x01\x7f", 5)},
};

// 0x80 has its top bit set, so a zero byte goes before it and the length becomes 2, while zero is
// written as an empty string.
TEST(AppendSshMpintTest, PutsAZeroBeforeATopBit) {
  for (const MpintCase& c : kMpintCases) {
    std::string wire;
    AppendSshMpint(wire, c.magnitude);
    EXPECT_EQ(wire, c.wire);
  }
}

// 0x102 is 258 bytes, so the length reads 00 00 01 02; the leading x shows the string is appended
// after what wire already held.
TEST(AppendSshStringTest, LengthIsBigEndian) {
  std::string wire = "x";
  AppendSshString(wire, std::string(0x102, 'a'));
  EXPECT_EQ(wire, std::string("x\0\0\x01\x02", 5) + std::string(0x102, 'a'));
}

struct StringReadCase {
  std::string bytes;
  std::optional<std::string> value;  // nullopt: the read fails and leaves every byte
  std::string rest;
};

// A length longer than the bytes left, 0xFFFFFFFF among them, or fewer than four length bytes,
// fails and consumes nothing.
const StringReadCase kStringReadCases[] = {
    {std::string("\0\0\0\x03" "abcd", 8), "abc", "d"},
    {std::string("\0\0\0\0", 4), "", ""},
    {std::string("\0\0\x01\x00", 4) + std::string(0x100, 'z'), std::string(0x100, 'z'), ""},
    {std::string("\0\0\0\x05" "abcd", 8), std::nullopt, std::string("\0\0\0\x05" "abcd", 8)},
    {std::string("\xFF\xFF\xFF\xFF" "abcd", 8), std::nullopt,
     std::string("\xFF\xFF\xFF\xFF" "abcd", 8)},
    {std::string("\0\0\0", 3), std::nullopt, std::string("\0\0\0", 3)},
    {"", std::nullopt, ""},
};

TEST(WireReaderTest, StringTakesItsLengthAndBytesOrNothing) {
  for (const StringReadCase& c : kStringReadCases) {
    WireReader reader(c.bytes);
    const std::optional<std::string_view> value = reader.String();
    EXPECT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, c.value)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(reader.Rest(), c.rest) << testing::PrintToString(c.bytes);
  }
}

// After one Uint32 only three bytes remain, so the second read fails and leaves them for Byte.
TEST(WireReaderTest, NumbersAreBigEndianAndNeedAllTheirBytes) {
  WireReader reader(std::string_view("\x81\x02\x03\x04\x05\x06\x07", 7));
  EXPECT_EQ(reader.Uint32(), 0x81020304u);
  EXPECT_EQ(reader.Uint32(), std::nullopt);
  EXPECT_EQ(reader.Rest(), "\x05\x06\x07");
  EXPECT_EQ(reader.Byte(), 5);
  EXPECT_EQ(reader.Byte(), 6);
  EXPECT_EQ(reader.Byte(), 7);
  EXPECT_EQ(reader.Byte(), std::nullopt);
}

// RFC 4648's test vectors, and every byte value.
const std::pair<const char*, const char*> kBase64Cases[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

// Beyond the vectors, every byte value must round-trip, and input without its padding is accepted.
TEST(Base64Test, EncodesAndDecodesRfc4648Vectors) {
  for (const auto& [bytes, text] : kBase64Cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  EXPECT_EQ(Base64Decode("Zm9vYg"), "foob");  // padding left out
}

// Refused are wrong lengths and padding, leftover bits that are not zero as in Zh==, whitespace,
// stray characters and padding inside the text.
TEST(Base64Test, RefusesWhatNoEncoderWrites) {
  for (const char* text : {"Z", "Zm9vY", "Zg=", "Zg===", "Z===", "Zh==", "Zm9=", "Zm9v!", "Zm 9v",
                           "Zm9v\n", "=Zm9", "Zg==Zg=="}) {
    EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
  }
}

}  // namespace
