#pragma once

#include <optional>
#include <string_view>

#include "putty/settings.h"

// PuTTY's saved-session store under the current user; one subkey per session.
inline constexpr const char* kSessionsKeyPath = "HKCU\\Software\\Brackenfold\\PuTTY\\Sessions";

// Every value of kSessionValues that the saved session named name holds, looked up under each
// of SessionKeyNames(name) in turn; nullopt when none of those keys can be opened. Read only;
// each key is closed before the function returns, the session's before the store's.
std::optional<StoredSession> ReadStoredSession(std::string_view name);
