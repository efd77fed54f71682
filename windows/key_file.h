#pragma once

#include <optional>
#include <string>

// The head of a key file (at most kKeyFileHeadBytes), read only from an ordinary file on a
// disk; nullopt for anything else, or when it cannot be read.
std::optional<std::string> ReadKeyFileHead(const std::string& path);
