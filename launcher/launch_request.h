#pragma once

#include <string>

#include "registry/session_settings.h"

// The working values of one run, from the command line and the saved session.
struct LaunchRequest : SessionSettings {
  std::string password;
  bool passwordGiven = false;
  std::string sessionName;  // already escaped: every blank written as %20
};
