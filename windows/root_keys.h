#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A predefined root key as its 32-bit handle value (HKEY_CURRENT_USER is 0x80000001); 0 is no
// root.
using RootKeyValue = std::uint32_t;

struct RootKeyName {
  std::string_view name;
  RootKeyValue root;
};

// The root names a textual registry path may begin with, short form first, searched in order.
inline constexpr std::array<RootKeyName, 18> RootKeyTable = {{
    {"HKCR", 0x80000000},
    {"HKEY_CLASSES_ROOT", 0x80000000},
    {"HKCU", 0x80000001},
    {"HKEY_CURRENT_USER", 0x80000001},
    {"HKLM", 0x80000002},
    {"HKEY_LOCAL_MACHINE", 0x80000002},
    {"HKU", 0x80000003},
    {"HKEY_USERS", 0x80000003},
    {"HKPD", 0x80000004},
    {"HKEY_PERFORMANCE_DATA", 0x80000004},
    {"HKPT", 0x80000050},
    {"HKEY_PERFORMANCE_TEXT", 0x80000050},
    {"HKPN", 0x80000060},
    {"HKEY_PERFORMANCE_NLSTEXT", 0x80000060},
    {"HKCC", 0x80000005},
    {"HKEY_CURRENT_CONFIG", 0x80000005},
    {"HKDD", 0x80000006},
    {"HKEY_DYN_DATA", 0x80000006},
}};

// The root that path begins with, letter case included, followed by a backslash or the end;
// 0 when none does. On a match, subkey points just past the root name and its backslash; on
// no match it is left as it was.
RootKeyValue ResolveRegistryPath(const char* path, const char*& subkey);
