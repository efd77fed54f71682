#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/root_keys.h"

// The platform's handle for a predefined root key.
HKEY RootKeyHandle(RootKeyValue root);

// Sole owner of one registry key opened for reading, with the status of its last registry
// call. Closed by Close or by its destructor, never twice.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens subkey below parent with KEY_READ; true when this record now holds the key.
  bool Open(HKEY parent, const char* subkey);

  // Reads a REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ value's bytes into target, less a
  // terminating zero byte; true on success. A value that cannot be sized leaves target as it
  // was; a value of another type leaves its bytes there and gives false.
  bool QueryString(const char* valueName, std::string& target);

  // Reads a number stored as a REG_DWORD of 4 bytes; true on success. Any other type or size
  // leaves target as it was and gives false.
  bool QueryNumber(const char* valueName, std::uint32_t& target);

  // Reads the value at index of this key: its name, type and bytes (a text with its
  // terminating zero byte); true on success. ERROR_NO_MORE_ITEMS in status() after the last.
  bool EnumValue(DWORD index, std::string& name, DWORD& type, std::string& data);

  void Close();

  HKEY handle() const { return handle_; }
  LONG status() const { return status_; }

 private:
  HKEY handle_ = nullptr;
  LONG status_ = ERROR_SUCCESS;
};
