#pragma once

// Saved sessions as the registry would give them, written out in a test.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "putty/settings.h"

inline StoredValue Text(std::string text) { return StoredValue{std::move(text), 0}; }
inline StoredValue Number(std::uint32_t number) { return StoredValue{"", number}; }

inline StoredSession Stored(std::initializer_list<std::pair<SessionValue, StoredValue>> values) {
  StoredSession stored;
  for (const auto& [name, value] : values) stored[static_cast<std::size_t>(name)] = value;
  return stored;
}
