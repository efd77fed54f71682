#include "base/pe_version.h"

#include <cstddef>

namespace {

constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectory = 2;  // the data directory's index
constexpr std::uint32_t kVersionType = 16;       // RT_VERSION
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoBytes = 52;
constexpr std::size_t kSectionHeaderBytes = 40;
constexpr std::size_t kDirectoryHeaderBytes = 16;
constexpr std::size_t kDirectoryEntryBytes = 8;
// L"VS_VERSION_INFO" with its terminating zero, as UTF-16LE.
constexpr std::string_view kVersionKey{
    "V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32};

// A little-endian number of size bytes at bytes[at]; every offset read is 64 bits wide, so
// that no sum of stored values wraps.
std::optional<std::uint32_t> Number(std::string_view bytes, std::uint64_t at, int size) {
  if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(size)) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + i]);
  }
  return value;
}
std::optional<std::uint32_t> U16(std::string_view bytes, std::uint64_t at) {
  return Number(bytes, at, 2);
}
std::optional<std::uint32_t> U32(std::string_view bytes, std::uint64_t at) {
  return Number(bytes, at, 4);
}

// The image's section table, for finding the file bytes of an address as loaded (RVA).
class Sections {
 public:
  Sections(std::string_view image, std::string_view table) : image_(image), table_(table) {}

  // From rva to the end of the section that holds it, as far as the file holds the section.
  // The part of a section past its stored bytes is zeros in memory and in no file: out.
  std::optional<std::string_view> From(std::uint32_t rva) const {
    for (std::size_t at = 0; at < table_.size(); at += kSectionHeaderBytes) {
      const std::uint32_t virtualSize = *U32(table_, at + 8);
      const std::uint32_t address = *U32(table_, at + 12);
      const std::uint32_t rawSize = *U32(table_, at + 16);
      const std::uint32_t rawOffset = *U32(table_, at + 20);
      // Linkers that leave the virtual size 0 mean the stored size.
      const std::uint64_t extent =
          virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
      if (rva < address || rva - address >= extent) continue;
      const std::uint64_t start = static_cast<std::uint64_t>(rawOffset) + (rva - address);
      const std::uint64_t end = static_cast<std::uint64_t>(rawOffset) + extent;
      if (end > image_.size()) return std::nullopt;
      return image_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }
    return std::nullopt;
  }

  std::optional<std::string_view> At(std::uint32_t rva, std::uint32_t size) const {
    const std::optional<std::string_view> rest = From(rva);
    if (!rest || rest->size() < size) return std::nullopt;
    return rest->substr(0, size);
  }

 private:
  std::string_view image_;
  std::string_view table_;
};

// The entry that a resource directory at offset holds for id (or its first entry, for any),
// when it is of the kind wanted: the offset of a subdirectory, or of a data entry. A directory
// whose entries run past the resources is refused whole.
std::optional<std::uint32_t> DirectoryEntry(std::string_view resources, std::uint32_t offset,
                                            std::optional<std::uint32_t> id,
                                            bool wantDirectory) {
  const std::optional<std::uint32_t> named = U16(resources, offset + std::uint64_t{12});
  const std::optional<std::uint32_t> ids = U16(resources, offset + std::uint64_t{14});
  if (!named || !ids) return std::nullopt;
  const std::uint64_t first = offset + std::uint64_t{kDirectoryHeaderBytes};
  const std::uint64_t count = std::uint64_t{*named} + *ids;
  if (first + count * kDirectoryEntryBytes > resources.size()) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t name = *U32(resources, first + i * kDirectoryEntryBytes);
    const std::uint32_t target = *U32(resources, first + i * kDirectoryEntryBytes + 4);
    // A named entry has the high bit set and never stands for a number.
    if (id && name != *id) continue;
    if (((target & kHighBit) != 0) != wantDirectory) return std::nullopt;
    return target & ~kHighBit;
  }
  return std::nullopt;
}

std::optional<FileVersion> FixedFileVersion(std::string_view block) {
  const std::optional<std::uint32_t> length = U16(block, 0);
  const std::optional<std::uint32_t> valueLength = U16(block, 2);
  if (!length || !valueLength || *length > block.size()) return std::nullopt;
  block = block.substr(0, *length);
  constexpr std::size_t kKeyAt = 6;
  if (block.size() < kKeyAt + kVersionKey.size() ||
      block.substr(kKeyAt, kVersionKey.size()) != kVersionKey) {
    return std::nullopt;
  }
  // The value starts at the next four-byte boundary after the key.
  const std::size_t value = (kKeyAt + kVersionKey.size() + 3) & ~std::size_t{3};
  if (*valueLength < kFixedInfoBytes || block.size() < value + kFixedInfoBytes) {
    return std::nullopt;
  }
  if (*U32(block, value) != kFixedInfoSignature) return std::nullopt;
  return FileVersion{*U32(block, value + 8), *U32(block, value + 12)};
}

}  // namespace

std::optional<FileVersion> PeFileVersion(std::string_view image) {
  if (image.substr(0, 2) != "MZ") return std::nullopt;
  const std::optional<std::uint32_t> peAt = U32(image, 0x3C);
  if (!peAt || U32(image, *peAt) != kPeSignature) return std::nullopt;
  const std::uint64_t fileHeader = std::uint64_t{*peAt} + 4;
  const std::optional<std::uint32_t> sectionCount = U16(image, fileHeader + 2);
  const std::optional<std::uint32_t> optionalSize = U16(image, fileHeader + 16);
  const std::uint64_t optionalHeader = fileHeader + 20;
  const std::optional<std::uint32_t> magic = U16(image, optionalHeader);
  if (!sectionCount || !optionalSize || !magic) return std::nullopt;
  std::uint64_t directories = 0;
  if (*magic == kPe32Magic) {
    directories = 96;
  } else if (*magic == kPe32PlusMagic) {
    directories = 112;
  } else {
    return std::nullopt;
  }
  const std::optional<std::uint32_t> directoryCount = U32(image, optionalHeader + directories - 4);
  const std::uint64_t resourceEntry = directories + kResourceDirectory * 8;
  if (!directoryCount || *directoryCount <= kResourceDirectory ||
      resourceEntry + 8 > *optionalSize) {
    return std::nullopt;
  }
  const std::optional<std::uint32_t> resourceRva = U32(image, optionalHeader + resourceEntry);
  if (!resourceRva || *resourceRva == 0) return std::nullopt;

  const std::uint64_t table = optionalHeader + *optionalSize;
  const std::uint64_t tableBytes = std::uint64_t{*sectionCount} * kSectionHeaderBytes;
  if (table + tableBytes > image.size()) return std::nullopt;
  const Sections sections(image, image.substr(static_cast<std::size_t>(table),
                                              static_cast<std::size_t>(tableBytes)));

  // Three levels, type, name and language, each looked into once: no offset can lead back.
  const std::optional<std::string_view> resources = sections.From(*resourceRva);
  if (!resources) return std::nullopt;
  const std::optional<std::uint32_t> names =
      DirectoryEntry(*resources, 0, kVersionType, true);
  if (!names) return std::nullopt;
  const std::optional<std::uint32_t> languages =
      DirectoryEntry(*resources, *names, std::nullopt, true);
  if (!languages) return std::nullopt;
  const std::optional<std::uint32_t> data =
      DirectoryEntry(*resources, *languages, std::nullopt, false);
  if (!data) return std::nullopt;
  const std::optional<std::uint32_t> dataRva = U32(*resources, *data);
  const std::optional<std::uint32_t> dataSize = U32(*resources, *data + std::uint64_t{4});
  if (!dataRva || !dataSize) return std::nullopt;
  const std::optional<std::string_view> block = sections.At(*dataRva, *dataSize);
  if (!block) return std::nullopt;
  return FixedFileVersion(*block);
}
