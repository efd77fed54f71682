#pragma once

// The file version in the version resource of a Windows program, read from the program file's
// bytes as they lie on the disk, which may come from anyone.

#include <cstdint>
#include <optional>
#include <string_view>

// VS_FIXEDFILEINFO's dwFileVersionMS and dwFileVersionLS: 4.108.0.0 is ms 0x0004006C, ls 0.
struct FileVersion {
  std::uint32_t ms = 0;
  std::uint32_t ls = 0;

  unsigned Major() const { return ms >> 16; }
  unsigned Minor() const { return ms & 0xFFFF; }
  unsigned Build() const { return ls >> 16; }
  unsigned Revision() const { return ls & 0xFFFF; }
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The fixed file version of a PE image (PE32 or PE32+) as stored in a file, not as loaded: the
// resource directory's RT_VERSION, its first name and that name's first language, a
// VS_VERSIONINFO block and its VS_FIXEDFILEINFO with the right signature. nullopt where any
// step is missing or does not lie whole within the image and its section.
std::optional<FileVersion> PeFileVersion(std::string_view image);
