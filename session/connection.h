#pragma once

// The connection PuTTY would make from a session, in the values the terminal takes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/key_file.h"
#include "session/settings.h"
#include "session/terminal_values.h"

// What the launcher learns from the machine it runs on, each asked only when the connection
// depends on it: looking for the agent's window alone costs a run more than all else it does.
// A reader left out answers empty or false. Tests pass their own.
struct LocalEnvironment {
  std::string (*userName)() = nullptr;          // the Windows user, for "UserNameFromEnvironment"
  bool (*agentRunning)() = nullptr;             // a Pageant window is there
  std::string (*currentDirectory)() = nullptr;  // for a relative log file name
  CodePageReader codePages;                     // for a session shown in its font's code page
  KeyFileHeadReader keyFileHead = nullptr;      // whether a key file needs its passphrase
};

struct Connection {
  Protocol protocol = Protocol::kSsh;
  // False: the terminal starts with its own connection dialog and is given nothing else.
  bool connects = false;
  std::string host;  // passes IsSafeHost; an IPv6 literal in brackets
  std::int32_t port = 0;
  std::string userName;
  std::optional<std::string> password;
  std::string keyFile;  // ssh: public-key log-in, the password given as its passphrase
  // No password was given and the key is encrypted, or not known to be a PuTTY key without
  // encryption: the terminal's dialog asks for its passphrase.
  bool keyNeedsPassphrase = false;
  bool agentLogIn = false;   // ssh: log in through the running agent
  bool ssh1Only = false;
  std::int32_t addressFamily = 0;  // 0 any, 1 IPv4, 2 IPv6
  std::vector<std::string> forwardings;  // each "L...", "R..." or "D..." in the terminal's form
  bool x11Forwarding = false;
  bool agentForwarding = false;
  bool compression = false;
  bool noShell = false;
  // Serial: the COM port number and the line's settings; 0 for a value the terminal lacks.
  std::int32_t comPort = 0;
  std::int32_t baud = 0;
  std::int32_t dataBits = 0;
  std::int32_t stopBits = 0;
  std::int32_t parity = -1;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::int32_t flowControl = -1;  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 DSR/DTR
  std::optional<std::string> characterSet;
  std::string title;  // at most kTitleBytes, never ending inside a double-byte character
  std::optional<std::string> logFile;
  std::optional<std::string> proxyUrl;
};

// The terminal keeps no more of a title.
inline constexpr std::size_t kTitleBytes = 49;

// The connection PuTTY would make from settings, as far as the terminal can make it. Where it
// cannot (rlogin, supdup, a bare SSH connection, a proxy it cannot take, a host that is no
// plain host name), the result does not connect.
Connection ResolveConnection(const SessionSettings& settings, const LocalEnvironment& local);

// The port number of "COMn" or "\\.\COMn" (n 1-256, letter case ignored), or 0.
std::int32_t ComPortNumber(std::string_view serialLine);

// text cut to at most maxBytes at a character boundary of the ANSI code page.
std::string CutAtCharacter(std::string_view text, std::size_t maxBytes);

// A forwarding in the terminal's form that holds only what one may: 'L', 'R' or 'D', then
// letters, digits, '.', '-', '_', ':', '[' and ']'.
bool IsSafeForwarding(std::string_view forwarding);
