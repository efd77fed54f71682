#pragma once

#include <string>
#include <string_view>

#include "registry/session_settings.h"

// PuTTY's saved-session store under the current user; one subkey per session.
inline constexpr const char* kSessionsKeyPath = "HKCU\\Software\\Brackenfold\\PuTTY\\Sessions";

// Reads "Protocol", "HostName", "UserName" and "PortNumber" of the saved session whose key is
// sessionName (already escaped) into settings; false when that key cannot be opened, with
// settings unchanged. Missing or unreadable values leave their fields as they were.
bool ReadSessionSettings(const std::string& sessionName, SessionSettings& settings);
