#include "windows/registry_key.h"

HKEY RootKeyHandle(RootKeyValue root) {
  // Predefined handles are sign-extended 32-bit values.
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

bool RegistryKey::Open(HKEY parent, const char* subkey) {
  HKEY opened = nullptr;
  status_ = RegOpenKeyExA(parent, subkey, 0, KEY_READ, &opened);
  if (status_ != ERROR_SUCCESS) return false;
  handle_ = opened;
  return true;
}

bool RegistryKey::QueryString(const char* valueName, std::string& target) {
  // Most values fit the buffer and take one call; a larger one is asked for again, sized.
  char buffer[512];
  DWORD type = 0;
  DWORD size = sizeof buffer;
  status_ = RegQueryValueExA(handle_, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                             &size);
  if (status_ == ERROR_SUCCESS) {
    target.assign(buffer, size);
  } else if (status_ == ERROR_MORE_DATA) {
    target.assign(size, '\0');
    status_ = RegQueryValueExA(handle_, valueName, nullptr, &type,
                               reinterpret_cast<BYTE*>(target.data()), &size);
    if (status_ != ERROR_SUCCESS) return false;
    if (size <= target.size()) target.resize(size);
  } else {
    return false;
  }
  // Only a terminating zero is dropped: a text stored without one keeps its last character.
  if (!target.empty() && target.back() == '\0') target.pop_back();
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool RegistryKey::QueryNumber(const char* valueName, std::uint32_t& target) {
  DWORD type = 0;
  DWORD number = 0;
  DWORD size = sizeof number;
  status_ = RegQueryValueExA(handle_, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&number),
                             &size);
  if (status_ != ERROR_SUCCESS || type != REG_DWORD || size != sizeof number) return false;
  target = number;
  return true;
}

bool RegistryKey::EnumValue(DWORD index, std::string& name, DWORD& type, std::string& data) {
  DWORD longestName = 0;
  DWORD longestData = 0;
  status_ = RegQueryInfoKeyA(handle_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &longestName, &longestData, nullptr, nullptr);
  if (status_ != ERROR_SUCCESS) return false;
  // The longest name is counted in UTF-16 units; in the ANSI code page a unit may take two
  // bytes. A value that grew since is read again with room to spare.
  DWORD nameRoom = 2 * longestName + 2;
  DWORD dataRoom = longestData + 2;
  for (int attempt = 0; attempt < 4; ++attempt, nameRoom *= 2, dataRoom *= 2) {
    name.assign(nameRoom, '\0');
    data.assign(dataRoom, '\0');
    DWORD nameSize = nameRoom;
    DWORD dataSize = dataRoom;
    status_ = RegEnumValueA(handle_, index, name.data(), &nameSize, nullptr, &type,
                            reinterpret_cast<BYTE*>(data.data()), &dataSize);
    if (status_ == ERROR_MORE_DATA) continue;
    if (status_ != ERROR_SUCCESS) return false;
    name.resize(nameSize);
    data.resize(dataSize < dataRoom ? dataSize : dataRoom);
    return true;
  }
  return false;
}

void RegistryKey::Close() {
  if (handle_ == nullptr) return;
  status_ = RegCloseKey(handle_);
  handle_ = nullptr;
}
