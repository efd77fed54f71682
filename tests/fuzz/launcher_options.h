#pragma once

// The terminal options the launcher ever writes. A word read back from its command line that
// is none of these came from a value that escaped its quoting or its checks: a macro (/M=),
// another settings file (/F=, -ssh-f=) or anything else a stored value must never become.

#include <string_view>

inline bool IsLauncherOption(std::string_view word) {
  constexpr std::string_view kFlags[] = {
      "/ssh",  "/ssh1",  "/telnet", "/nossh", "/T=0",  "/ask4passwd", "/4", "/6",
      "/ssh-X", "/ssh-A", "/ssh-C", "/ssh-N", "/auth=password", "/auth=publickey",
      "/auth=pageant", "/AUTOWINCLOSE=on", "/AUTOWINCLOSE=off",
  };
  constexpr std::string_view kWithValue[] = {
      "/user=", "/passwd=", "/keyfile=", "/ssh-L", "/ssh-R", "/ssh-D", "/proxy=",
      "/KR=",   "/KT=",     "/W=",       "/L=",    "/C=",    "/BAUD=", "/CDATABIT=",
      "/CPARITY=", "/CSTOPBIT=", "/CFLOWCTRL=",
  };
  for (const std::string_view flag : kFlags) {
    if (word == flag) return true;
  }
  for (const std::string_view name : kWithValue) {
    if (word.substr(0, name.size()) == name) return true;
  }
  return false;
}
