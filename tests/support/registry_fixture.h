#pragma once

// Writes the saved sessions that tests read. Only tests write to the registry; the launcher
// never does.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kStoreSubkey = "Software\\Brackenfold\\PuTTY\\Sessions";

// One value as a test stores it; not the launcher's StoredValue, which is what it reads back.
struct RegistryValue {
  std::string name;
  DWORD type;
  std::string data;  // the exact bytes stored
};

inline std::string Text(const std::string& text) { return text + '\0'; }

inline std::string Dword(std::uint32_t number) {
  return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

inline std::string Qword(std::uint64_t number) {
  return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

// Writes values into the key at path below HKEY_CURRENT_USER, made anew.
inline void WriteKey(const std::string& path, const std::vector<RegistryValue>& values) {
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  for (const RegistryValue& value : values) {
    RegSetValueExA(key, value.name.c_str(), 0, value.type,
                   reinterpret_cast<const BYTE*>(value.data.data()),
                   static_cast<DWORD>(value.data.size()));
  }
  RegCloseKey(key);
}

// Writes a saved session whose key is keyName, below the store, replacing what it held.
inline void WriteSession(const std::string& keyName, const std::vector<RegistryValue>& values) {
  WriteKey(std::string(kStoreSubkey) + "\\" + keyName, values);
}

// The saved session "Lab Router" that end-to-end runs load: ssh to box:22 as ops.
inline void WriteLabRouterSession() {
  WriteSession("Lab%20Router", {{"Protocol", REG_SZ, Text("ssh")},
                                {"HostName", REG_SZ, Text("box")},
                                {"UserName", REG_SZ, Text("ops")},
                                {"PortNumber", REG_DWORD, Dword(22)}});
}

inline void DeleteStore() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Brackenfold"); }

// Every key and value below root, in order, for comparing before and after a run.
inline void SnapshotKey(HKEY root, const std::string& path, std::vector<std::string>& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  out.push_back(path + "\\");
  DWORD longestName = 0;
  DWORD longestData = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &longestName, &longestData, nullptr, nullptr);
  for (DWORD i = 0;; ++i) {
    std::string name(longestName + 1, '\0');
    DWORD nameSize = longestName + 1;
    std::string data(longestData, '\0');
    DWORD dataSize = longestData;
    DWORD type = 0;
    const LONG status = RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    name.resize(nameSize);
    data.resize(status == ERROR_SUCCESS ? dataSize : 0);
    out.push_back(path + "|" + name + "|" + std::to_string(type) + "|" + data);
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& subkey : subkeys) {
    SnapshotKey(root, path.empty() ? subkey : path + "\\" + subkey, out);
  }
}
