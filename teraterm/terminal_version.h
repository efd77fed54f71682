#pragma once

// TeraTerm 4 against TeraTerm 5: where its settings are and which agents it asks differ, and
// its program file's version tells them apart.

#include <cstdint>
#include <optional>

#include "base/pe_version.h"

// TeraTerm 4 (4.106-4.108 are still in use) by the major version of its program's file
// version: 4 or lower. Without a version, TeraTerm 5.
inline bool IsTeraTerm4(std::optional<std::uint32_t> programMajorVersion) {
  return programMajorVersion && *programMajorVersion <= 4;
}

inline bool IsTeraTerm4(const std::optional<FileVersion>& programVersion) {
  return programVersion && IsTeraTerm4(programVersion->Major());
}
