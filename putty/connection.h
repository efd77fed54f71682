#pragma once

// The connection PuTTY would make from a session: a plain description in PuTTY's own terms,
// with nothing in it decided for the program that is to make it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "putty/character_set.h"
#include "putty/key_file.h"
#include "putty/log_file.h"
#include "putty/settings.h"

// What PuTTY would learn from the machine it runs on, each asked only when the connection
// depends on it. A reader left out answers empty. Tests pass their own.
struct LocalEnvironment {
  std::string (*userName)() = nullptr;          // the Windows user, for "UserNameFromEnvironment"
  std::string (*currentDirectory)() = nullptr;  // for a relative log file name
  CodePageReader codePages;                     // for a session shown in its font's code page
  KeyFileHeadReader keyFileHead = nullptr;      // whether PuTTY can load a key file, its key
};

// The proxy PuTTY goes through for this connection.
struct ProxySettings {
  std::int32_t method = 0;  // 1 SOCKS4, 2 SOCKS5, 3 HTTP, 4 Telnet, 5-8 a command or SSH host
  std::string host;
  std::int32_t port = 0;
  std::string userName;
  std::string password;
};

struct Connection {
  Protocol protocol = Protocol::kSsh;
  std::string host;  // as PuTTY reads it: without user, port, blanks and brackets
  std::int32_t port = 0;
  std::int32_t addressFamily = 0;  // 0 any, 1 IPv4, 2 IPv6
  std::string userName;
  std::optional<std::string> password;
  // ssh: the key file PuTTY logs in with, only one it can load (a PuTTY key file), and
  // whether PuTTY asks for its passphrase: it is encrypted (PuTTY never takes a password from
  // its command line as a passphrase).
  std::string keyFile;
  bool keyNeedsPassphrase = false;
  // ssh: the public key of the key file, PuTTY's own or an OpenSSH public key, which PuTTY
  // signs with through the agent when the agent holds it; none when the file does not say.
  std::optional<std::string> keyPublicBlob;
  bool agentAllowed = false;  // ssh: PuTTY asks the agent (TryAgent, no -noagent)
  bool ssh1Only = false;
  std::vector<std::string> forwardings;  // each "L...", "R..." or "D..." with ':' between fields
  bool x11Forwarding = false;
  bool agentForwarding = false;
  bool compression = false;
  bool noShell = false;
  // Serial: the line PuTTY opens and its settings, as PuTTY holds them.
  std::string serialLine;
  std::int32_t serialSpeed = 0;
  std::int32_t serialDataBits = 0;
  std::int32_t serialStopHalfBits = 0;
  std::int32_t serialParity = 0;       // none, odd, even, mark, space
  std::int32_t serialFlowControl = 0;  // none, XON/XOFF, RTS/CTS, DSR/DTR
  // The code page text is shown in (see SessionCodePage); none for a session that stores no
  // character set.
  std::optional<std::uint32_t> codePage;
  std::string title;
  std::optional<std::vector<LogNamePart>> logFile;  // when PuTTY logs the session's text
  std::optional<ProxySettings> proxy;
  std::int32_t closeOnExit = 1;  // 0 never close the window, 1 only on a clean exit, 2 always
};

// The connection PuTTY would make from settings.
Connection ResolveConnection(const SessionSettings& settings, const LocalEnvironment& local);
