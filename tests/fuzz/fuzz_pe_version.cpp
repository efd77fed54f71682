// A program file's version, as any file named ttermpro.exe may hold it.
//
// Input: the file's bytes.
//
// A version comes only from a fixed file info that stands whole in the file, with its
// signature: the signature, the structure's version, then the version read. Bytes added after
// the end change nothing that was read: every offset is checked against the end, never past it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/pe_version.h"
#include "tests/fuzz/check.h"

namespace {

std::string Little(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  const std::optional<FileVersion> version = PeFileVersion(image);
  if (!version) return 0;

  const std::string signature = Little(0xFEEF04BD);
  const std::string numbers = Little(version->ms) + Little(version->ls);
  bool found = false;
  for (std::size_t at = image.find(signature); !found && at != std::string_view::npos;
       at = image.find(signature, at + 1)) {
    found = image.substr(at + 8, 8) == numbers;
  }
  FUZZ_CHECK(found);
  FUZZ_CHECK(PeFileVersion(std::string(image) + std::string(64, '\xFF')) == version);
  return 0;
}
