#pragma once

#include <cstdint>
#include <string>

// What one saved session contributes to a launch.
struct SessionSettings {
  std::string protocol;
  std::string hostName;
  std::string userName;
  std::int32_t port = 0;
};
