#pragma once

// A program file's version, read from the version resource in its bytes on the disk: the file
// is mapped as data and never loaded, so nothing of it runs and no other DLL is needed.

#include <optional>
#include <string>

#include "base/pe_version.h"

// Files larger than this are not read; a program of the size of ttermpro.exe is far smaller.
inline constexpr unsigned long long kLargestVersionedFile = 64ull * 1024 * 1024;

// The fixed file version of the program at path; nullopt when it is missing or cannot be
// read, is no ordinary file on a disk (a pipe, a device), is empty or larger than
// kLargestVersionedFile, or holds no version resource that can be read.
std::optional<FileVersion> ReadFileVersion(const std::string& path);
