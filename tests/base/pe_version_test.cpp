// The file version read from a PE image's bytes: small images made here, sound and corrupted.

#include "base/pe_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Where the parts of a made image lie.
constexpr std::size_t kPeAt = 0x80;
constexpr std::size_t kFileHeader = kPeAt + 4;
constexpr std::size_t kOptionalHeader = kFileHeader + 20;
constexpr std::size_t kHeadersEnd = 0x200;
constexpr std::uint32_t kTextRva = 0x1000;
constexpr std::size_t kTextBytes = 0x20;
constexpr std::uint32_t kResourceRva = 0x2000;
constexpr std::size_t kResources = kHeadersEnd + kTextBytes;  // the resources' file offset
// Offsets within the resources.
constexpr std::size_t kRoot = 0x00;       // two types: RT_ICON (3), RT_VERSION (16)
constexpr std::size_t kNames = 0x30;      // one name
constexpr std::size_t kLanguages = 0x50;  // one language
constexpr std::size_t kData = 0x70;       // the data entry
constexpr std::size_t kBlock = 0x80;      // VS_VERSIONINFO
constexpr std::size_t kBlockBytes = 40 + 52;

struct Shape {
  bool plus = false;  // PE32+
  std::uint32_t ms = 0x0004006C;
  std::uint32_t ls = 0;
};

void Put(std::string& image, std::size_t at, std::uint32_t value, int size) {
  if (image.size() < at + size) image.resize(at + size, '\0');
  for (int i = 0; i < size; ++i) image[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}
void Put16(std::string& image, std::size_t at, std::uint32_t value) { Put(image, at, value, 2); }
void Put32(std::string& image, std::size_t at, std::uint32_t value) { Put(image, at, value, 4); }

// The section table's offset in an image of that shape.
std::size_t SectionTable(const Shape& shape) { return kOptionalHeader + (shape.plus ? 240 : 224); }

// An image with a code section and a resource section that holds a version resource: what a
// linker and a resource compiler give, reduced to what the reader looks at.
std::string Image(const Shape& shape = {}) {
  std::string image(kHeadersEnd, '\0');
  image[0] = 'M', image[1] = 'Z';
  Put32(image, 0x3C, kPeAt);
  image.replace(kPeAt, 4, std::string("PE\0\0", 4));
  Put16(image, kFileHeader, shape.plus ? 0x8664 : 0x14C);
  Put16(image, kFileHeader + 2, 2);
  const std::size_t directories = shape.plus ? 112 : 96;
  Put16(image, kFileHeader + 16, directories + 16 * 8);
  Put16(image, kOptionalHeader, shape.plus ? 0x20B : 0x10B);
  Put32(image, kOptionalHeader + directories - 4, 16);
  Put32(image, kOptionalHeader + directories + 16, kResourceRva);
  Put32(image, kOptionalHeader + directories + 20, kBlock + kBlockBytes);

  const std::size_t table = SectionTable(shape);
  image.replace(table, 5, ".text");
  Put32(image, table + 8, kTextBytes);
  Put32(image, table + 12, kTextRva);
  Put32(image, table + 16, kTextBytes);
  Put32(image, table + 20, kHeadersEnd);
  image.replace(table + 40, 5, ".rsrc");
  Put32(image, table + 48, kBlock + kBlockBytes);
  Put32(image, table + 52, kResourceRva);
  Put32(image, table + 56, kBlock + kBlockBytes);
  Put32(image, table + 60, kResources);
  image.resize(kResources, '\xCC');

  const std::size_t r = kResources;
  Put16(image, r + kRoot + 14, 2);
  Put32(image, r + kRoot + 16, 3);
  Put32(image, r + kRoot + 20, 0x80000000 | kNames);
  Put32(image, r + kRoot + 24, 16);
  Put32(image, r + kRoot + 28, 0x80000000 | kNames);
  Put16(image, r + kNames + 14, 1);
  Put32(image, r + kNames + 16, 1);
  Put32(image, r + kNames + 20, 0x80000000 | kLanguages);
  Put16(image, r + kLanguages + 14, 1);
  Put32(image, r + kLanguages + 16, 0x411);
  Put32(image, r + kLanguages + 20, kData);
  Put32(image, r + kData, kResourceRva + kBlock);
  Put32(image, r + kData + 4, kBlockBytes);

  const std::size_t b = r + kBlock;
  Put16(image, b, kBlockBytes);
  Put16(image, b + 2, 52);
  const std::string key = "VS_VERSION_INFO";
  for (std::size_t i = 0; i < key.size(); ++i) Put16(image, b + 6 + 2 * i, key[i]);
  Put16(image, b + 6 + 2 * key.size(), 0);
  Put32(image, b + 40, 0xFEEF04BD);
  Put32(image, b + 44, 0x00010000);
  Put32(image, b + 48, shape.ms);
  Put32(image, b + 52, shape.ls);
  Put32(image, b + 56, shape.ms);
  Put32(image, b + 60, shape.ls);
  image.resize(b + kBlockBytes, '\0');
  return image;
}

// Read from a copy of exactly the image's length, so that AddressSanitizer sees a read past it.
std::optional<FileVersion> Read(const std::string& image) {
  const std::unique_ptr<char[]> copy(new char[image.size() + 1]);
  image.copy(copy.get(), image.size());
  return PeFileVersion(std::string_view(copy.get(), image.size()));
}

TEST(PeFileVersionTest, ReadsTheFixedVersionOfSoundImages) {
  EXPECT_EQ(Read(Image()), (FileVersion{0x0004006C, 0}));
  const std::optional<FileVersion> five = Read(Image({false, 0x00050004, 0x00020001}));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->Major(), 5u);
  EXPECT_EQ(five->Minor(), 4u);
  EXPECT_EQ(five->Build(), 2u);
  EXPECT_EQ(five->Revision(), 1u);
  EXPECT_EQ(Read(Image({true, 0x00050004, 0})), (FileVersion{0x00050004, 0}));
}

struct Change {
  const char* name;
  std::function<void(std::string&)> apply;
  bool found;  // whether the version is still read
  friend std::ostream& operator<<(std::ostream& out, const Change& c) { return out << c.name; }
};

const std::size_t kTable = SectionTable({});
const std::size_t kRsrcHeader = kTable + 40;
const std::size_t r = kResources;

const Change kChanges[] = {
    {"NoMz", [](std::string& i) { i[0] = 'X'; }, false},
    {"PeHeaderPastTheEnd", [](std::string& i) { Put32(i, 0x3C, 0xFFFFFFFE); }, false},
    {"PeHeaderAtTheEnd", [](std::string& i) { Put32(i, 0x3C, i.size() - 2); }, false},
    {"NoPeSignature", [](std::string& i) { i[kPeAt + 1] = 'X'; }, false},
    {"RomImage", [](std::string& i) { Put16(i, kOptionalHeader, 0x107); }, false},
    {"TwoDirectoriesOnly", [](std::string& i) { Put32(i, kOptionalHeader + 92, 2); }, false},
    {"OptionalHeaderEndsBeforeResources",
     [](std::string& i) { Put16(i, kFileHeader + 16, 96 + 16 + 4); }, false},
    {"NoResources", [](std::string& i) { Put32(i, kOptionalHeader + 96 + 16, 0); }, false},
    {"ResourcesInNoSection",
     [](std::string& i) { Put32(i, kOptionalHeader + 96 + 16, 0x9000); }, false},
    {"ResourcesInTheCodeSection",
     [](std::string& i) { Put32(i, kOptionalHeader + 96 + 16, kTextRva); }, false},
    {"NoSections", [](std::string& i) { Put16(i, kFileHeader + 2, 0); }, false},
    {"SectionTablePastTheEnd", [](std::string& i) { Put16(i, kFileHeader + 2, 0xFFFF); }, false},
    {"SectionBytesPastTheEnd", [](std::string& i) { Put32(i, kRsrcHeader + 20, 0xFFFFFF00); },
     false},
    {"SectionLongerThanTheFile",
     [](std::string& i) {
       Put32(i, kRsrcHeader + 8, 0x1000);
       Put32(i, kRsrcHeader + 16, 0x1000);
     },
     false},
    // A virtual size of 0 means the stored size.
    {"NoVirtualSize", [](std::string& i) { Put32(i, kRsrcHeader + 8, 0); }, true},
    // Past the virtual size the section is zeros when loaded, whatever the file holds there.
    {"BlockPastTheVirtualSize", [](std::string& i) { Put32(i, kRsrcHeader + 8, kBlock + 8); },
     false},
    {"NoVersionType", [](std::string& i) { Put32(i, r + kRoot + 24, 17); }, false},
    // A named entry's offset, whatever its low bits, is no type number.
    {"NamedTypeIsNoNumber", [](std::string& i) { Put32(i, r + kRoot + 24, 0x80000010); }, false},
    {"TypeIsNoDirectory", [](std::string& i) { Put32(i, r + kRoot + 28, kNames); }, false},
    {"TypeEntriesPastTheEnd", [](std::string& i) { Put16(i, r + kRoot + 14, 0xFFFF); }, false},
    {"NamedEntriesPastTheEnd", [](std::string& i) { Put16(i, r + kRoot + 12, 0xFFFF); }, false},
    {"TypeDirectoryPastTheEnd",
     [](std::string& i) { Put32(i, r + kRoot + 28, 0xFFFFFFF8); }, false},
    {"NoNames", [](std::string& i) { Put16(i, r + kNames + 14, 0); }, false},
    // The first name counts, named or not.
    {"NamedName", [](std::string& i) { Put32(i, r + kNames + 16, 0x80000000 | 0x7F0); }, true},
    {"NameIsNoDirectory", [](std::string& i) { Put32(i, r + kNames + 20, kLanguages); }, false},
    // An offset that leads back up the tree finds a directory where a data entry belongs.
    {"NameLeadsBackToTheRoot", [](std::string& i) { Put32(i, r + kNames + 20, 0x80000000); },
     false},
    {"LanguageIsADirectory",
     [](std::string& i) { Put32(i, r + kLanguages + 20, 0x80000000 | kData); }, false},
    {"DataEntryPastTheEnd", [](std::string& i) { Put32(i, r + kLanguages + 20, 0x7FFFFFFF); },
     false},
    {"DataInNoSection", [](std::string& i) { Put32(i, r + kData, 0x9000); }, false},
    {"DataRunsPastTheSection", [](std::string& i) { Put32(i, r + kData + 4, kBlockBytes + 1); },
     false},
    {"DataPastTheAddressSpace", [](std::string& i) { Put32(i, r + kData, 0xFFFFFFF0); }, false},
    {"BlockLongerThanTheData", [](std::string& i) { Put16(i, r + kBlock, kBlockBytes + 4); },
     false},
    {"BlockShorterThanTheFixedInfo",
     [](std::string& i) { Put16(i, r + kBlock, kBlockBytes - 1); }, false},
    {"BlockShorterThanItsKey", [](std::string& i) { Put16(i, r + kBlock, 8); }, false},
    {"NoFixedInfo", [](std::string& i) { Put16(i, r + kBlock + 2, 0); }, false},
    {"WrongKey", [](std::string& i) { i[r + kBlock + 6] = 'W'; }, false},
    {"WrongSignature", [](std::string& i) { Put32(i, r + kBlock + 40, 0xFEEF04BE); }, false},
};

class PeFileVersionChangeTest : public testing::TestWithParam<Change> {};

TEST_P(PeFileVersionChangeTest, ReadsOnlyWhatLiesWhole) {
  std::string image = Image();
  GetParam().apply(image);
  const std::optional<FileVersion> expected =
      GetParam().found ? std::optional<FileVersion>({0x0004006C, 0}) : std::nullopt;
  EXPECT_EQ(Read(image), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PeFileVersionChangeTest, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The version block is the image's last bytes: any image cut short lacks some of them.
TEST(PeFileVersionTest, ACutImageGivesNothing) {
  const std::string image = Image();
  for (std::size_t size = 0; size < image.size(); ++size) {
    EXPECT_FALSE(Read(image.substr(0, size))) << size;
  }
}

// Every byte of the headers and the resources set to values that offsets and counts take at
// their edges: nothing is read outside the image, and the version, when there is one, is the
// fixed info's or the one byte changed within it.
TEST(PeFileVersionTest, AnyByteChangedReadsWithinTheImage) {
  const std::string image = Image();
  for (std::size_t at = 0; at < image.size(); ++at) {
    for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
      std::string changed = image;
      changed[at] = static_cast<char>(value);
      const std::optional<FileVersion> version = Read(changed);
      const bool inVersion = at >= r + kBlock + 48 && at < r + kBlock + 56;
      if (version && !inVersion) {
        EXPECT_EQ(*version, (FileVersion{0x0004006C, 0})) << at << " " << int{value};
      }
    }
  }
}

}  // namespace
