#pragma once

// The connection as the terminal is to be told it: PuTTY's description turned into the values
// TeraTerm takes, or into none where TeraTerm cannot make that connection.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "putty/connection.h"

// What the terminal's own log-in would find on the machine, asked only when it decides what
// the terminal is told. Tests pass their own.
struct TerminalEnvironment {
  // The agents the terminal's own agent client asks, in its order; it keeps to the first that
  // is there. Each gives the public key blobs it holds; none when it is not there, an empty
  // list when it holds nothing or gives no answer that can be used.
  // Pageant, over its window (which stands for its pipe: Pageant opens both together).
  std::optional<std::vector<std::string>> (*agentKeys)() = nullptr;
  // The agent on the named pipe that SSH_AUTH_SOCK names, else Windows' own OpenSSH agent's.
  std::optional<std::vector<std::string>> (*pipeAgentKeys)() = nullptr;
  // The terminal's major version, as its file states it; none when that cannot be read.
  std::optional<std::uint32_t> (*terminalMajorVersion)() = nullptr;
};

struct TerminalConnection {
  Protocol protocol = Protocol::kSsh;
  // False: the terminal starts with its own connection dialog and is given nothing else.
  bool connects = false;
  std::string host;  // passes IsSafeHost; an IPv6 literal in brackets
  std::int32_t port = 0;
  std::string userName;
  std::optional<std::string> password;
  std::string keyFile;  // ssh: public-key log-in, any password given as its passphrase
  // The key is encrypted: the terminal's dialog asks for its passphrase, with any password
  // given filled in.
  bool keyNeedsPassphrase = false;
  bool agentLogIn = false;     // ssh: log in through the running agent, in the dialog
  bool agentHoldsKey = false;  // ssh: the agent holds the key file's key: it logs in silently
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
  // Whether the window closes when the connection ends (true) or stays (false); none leaves
  // the terminal's own setting.
  std::optional<bool> closeWindow;
};

// The terminal keeps no more of a title.
inline constexpr std::size_t kTitleBytes = 49;

// The connection the terminal is to make for PuTTY's, as far as it can make it. Where it
// cannot (rlogin, supdup, a bare SSH connection, a proxy it cannot take, a host that is no
// plain host name, a serial line that is no COM port), the result does not connect.
TerminalConnection ForTerminal(const Connection& connection, const TerminalEnvironment& local);

// The port number of "COMn" or "\\.\COMn" (n 1-256, letter case ignored), or 0.
std::int32_t ComPortNumber(std::string_view serialLine);
