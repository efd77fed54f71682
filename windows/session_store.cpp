/*
 * Reads one saved session from the registry. The store's textual path is resolved to a root and
 * subkey and opened, then each name from SessionKeyNames is tried in order, and the first key that
 * opens is read. ReadValues checks each row of kSessionValues in turn, by its kind.
 */
#include "windows/session_store.h"

#include <windows.h>

#include "windows/registry_key.h"
#include "windows/root_keys.h"
#include "putty/session_name.h"

namespace {

StoredSession ReadValues(RegistryKey& session) {
  StoredSession stored;
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    const SessionValueRow& row = kSessionValues[i];
    StoredValue value;
    const bool read = row.kind == ValueKind::kText ? session.QueryString(row.name, value.text)
                                                   : session.QueryNumber(row.name, value.number);
    // A failed QueryString may leave bytes in value.text, so slot i is set only on a read that
    // succeeded.
    if (read) stored[i] = std::move(value);
  }
  return stored;
}

}  // namespace

std::optional<StoredSession> ReadStoredSession(std::string_view name) {
  // Declared store first, so that on every way out the session key is closed before the store.
  RegistryKey store;
  const char* subkey = nullptr;
  const RootKeyValue root = ResolveRegistryPath(kSessionsKeyPath, subkey);
  if (!store.Open(RootKeyHandle(root), subkey)) return std::nullopt;
  // Only the first key that opens is read; later names are not tried.
  for (const std::string& keyName : SessionKeyNames(name)) {
    RegistryKey session;
    if (session.Open(store.handle(), keyName.c_str())) return ReadValues(session);
  }
  return std::nullopt;
}
