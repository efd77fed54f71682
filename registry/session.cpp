#include "registry/session.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "registry/registry_key.h"
#include "registry/root_keys.h"

namespace {

// The port as PuTTY stores it, a 4-byte number low byte first. The type is not looked at:
// shorter data fills the low bytes, a text's bytes are taken as the number. Data longer than
// 4 bytes leaves the port as it was, since the platform then leaves the buffer undefined.
void ReadPort(HKEY session, std::int32_t& port) {
  unsigned char bytes[4] = {};
  DWORD type = 0;
  DWORD size = sizeof bytes;
  if (RegQueryValueExA(session, "PortNumber", nullptr, &type, bytes, &size) == ERROR_SUCCESS) {
    std::memcpy(&port, bytes, sizeof port);
  }
}

}  // namespace

bool ReadSessionSettings(const std::string& sessionName, SessionSettings& settings) {
  // Declared store first, so that on every way out the session key is closed before the store.
  RegistryKey store;
  RegistryKey session;
  const char* subkey = nullptr;
  const RootKeyValue root = ResolveRegistryPath(kSessionsKeyPath, subkey);
  store.Open(RootKeyHandle(root), subkey);
  if (!session.Open(store.handle(), sessionName.c_str())) return false;
  session.QueryString("Protocol", settings.protocol);
  session.QueryString("HostName", settings.hostName);
  session.QueryString("UserName", settings.userName);
  ReadPort(session.handle(), settings.port);
  return true;
}
