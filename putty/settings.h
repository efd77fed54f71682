#pragma once

// A saved session as PuTTY holds it in memory: every value the launcher reads, with PuTTY's
// defaults. Filled from the registry, then changed by PuTTY's command line, then turned into
// the connection that PuTTY would make (session/connection.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Protocol : std::uint8_t { kSsh, kTelnet, kRlogin, kRaw, kSerial, kSupdup, kSshConnection };

struct SessionSettings {
  Protocol protocol = Protocol::kSsh;
  std::string hostName;
  std::int32_t port = 22;
  std::string userName;
  std::int32_t userNameFromEnvironment = 0;
  std::string publicKeyFile;
  // Each item in the terminal's form: "L8080:localhost:80", "D1080"; one for each place it
  // listens (see putty/forwarding.h). Items stored with a listen address family ("4L...")
  // have it dropped; the terminal has no such choice.
  std::vector<std::string> portForwardings;
  std::int32_t agentForwarding = 0;
  std::int32_t x11Forwarding = 0;
  std::int32_t compression = 0;
  std::int32_t addressFamily = 0;  // 0 any, 1 IPv4, 2 IPv6
  std::int32_t sshProtocol = 3;    // 0 SSH-1 only, 3 SSH-2 only
  std::string serialLine = "COM1";
  std::int32_t serialSpeed = 9600;
  std::int32_t serialDataBits = 8;
  std::int32_t serialStopHalfBits = 2;
  std::int32_t serialParity = 0;       // none, odd, even, mark, space
  std::int32_t serialFlowControl = 1;  // none, XON/XOFF, RTS/CTS, DSR/DTR
  std::optional<std::string> lineCodePage;  // a session without one keeps the terminal's own
  // The font's Windows character set: ANSI_CHARSET unless the whole font is stored.
  std::int32_t fontCharSet = 0;
  std::string windowTitle;
  std::int32_t logType = 0;
  std::string logFileName = "putty.log";
  // 0 none, 1 SOCKS4, 2 SOCKS5, 3 HTTP, 4 Telnet, 5-8 others; kUnknownProxyMethod for an
  // older type that PuTTY does not know, with which it connects only where it goes direct.
  std::int32_t proxyMethod = 0;
  std::string proxyHost = "proxy";
  std::int32_t proxyPort = 80;
  std::string proxyUserName;
  std::string proxyPassword;
  std::string proxyExcludeList;
  std::int32_t proxyLocalhost = 0;
  std::int32_t tryAgent = 1;
  std::int32_t sshNoShell = 0;
  std::int32_t closeOnExit = 1;  // 0 never close the window, 1 on a clean exit, 2 always

  // Set by the command line only, never stored.
  std::optional<std::string> password;  // "-pw" or "-pwfile"
};

inline constexpr std::int32_t kUnknownProxyMethod = -1;

// The value names of a saved session, in the order of kSessionValues.
enum class SessionValue : std::uint8_t {
  kProtocol, kHostName, kPortNumber, kUserName, kUserNameFromEnvironment, kPublicKeyFile,
  kPortForwardings, kAgentFwd, kX11Forward, kCompression, kAddressFamily, kSshProt,
  kSerialLine, kSerialSpeed, kSerialDataBits, kSerialStopHalfbits, kSerialParity,
  kSerialFlowControl, kLineCodePage, kFont, kFontIsBold, kFontCharSet, kFontHeight, kWinTitle,
  kLogType, kLogFileName, kProxyMethod, kProxyType, kProxySOCKSVersion, kProxyHost, kProxyPort,
  kProxyUsername, kProxyPassword, kProxyExcludeList, kProxyLocalhost, kTryAgent, kSshNoShell,
  kCloseOnExit,
  kCount
};

enum class ValueKind : std::uint8_t { kText, kNumber };

struct SessionValueRow {
  const char* name;
  ValueKind kind;
  // Where a plain value goes; null for the values that PuTTY reads by a rule of their own.
  std::string SessionSettings::*text = nullptr;
  std::int32_t SessionSettings::*number = nullptr;
};

// Every value read from a saved session. A number counts only as a 4-byte REG_DWORD, a text
// only as REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ; anything else is missing and takes the default.
inline constexpr std::array<SessionValueRow, static_cast<std::size_t>(SessionValue::kCount)>
    kSessionValues = {{
        {"Protocol", ValueKind::kText},
        {"HostName", ValueKind::kText, &SessionSettings::hostName},
        {"PortNumber", ValueKind::kNumber},
        {"UserName", ValueKind::kText, &SessionSettings::userName},
        {"UserNameFromEnvironment", ValueKind::kNumber, nullptr, &SessionSettings::userNameFromEnvironment},
        {"PublicKeyFile", ValueKind::kText, &SessionSettings::publicKeyFile},
        {"PortForwardings", ValueKind::kText},
        {"AgentFwd", ValueKind::kNumber, nullptr, &SessionSettings::agentForwarding},
        {"X11Forward", ValueKind::kNumber, nullptr, &SessionSettings::x11Forwarding},
        {"Compression", ValueKind::kNumber, nullptr, &SessionSettings::compression},
        {"AddressFamily", ValueKind::kNumber, nullptr, &SessionSettings::addressFamily},
        {"SshProt", ValueKind::kNumber},
        {"SerialLine", ValueKind::kText, &SessionSettings::serialLine},
        {"SerialSpeed", ValueKind::kNumber, nullptr, &SessionSettings::serialSpeed},
        {"SerialDataBits", ValueKind::kNumber, nullptr, &SessionSettings::serialDataBits},
        {"SerialStopHalfbits", ValueKind::kNumber, nullptr, &SessionSettings::serialStopHalfBits},
        {"SerialParity", ValueKind::kNumber, nullptr, &SessionSettings::serialParity},
        {"SerialFlowControl", ValueKind::kNumber, nullptr, &SessionSettings::serialFlowControl},
        {"LineCodePage", ValueKind::kText},
        {"Font", ValueKind::kText},
        {"FontIsBold", ValueKind::kNumber},
        {"FontCharSet", ValueKind::kNumber},
        {"FontHeight", ValueKind::kNumber},
        {"WinTitle", ValueKind::kText, &SessionSettings::windowTitle},
        {"LogType", ValueKind::kNumber, nullptr, &SessionSettings::logType},
        {"LogFileName", ValueKind::kText, &SessionSettings::logFileName},
        {"ProxyMethod", ValueKind::kNumber},
        {"ProxyType", ValueKind::kNumber},
        {"ProxySOCKSVersion", ValueKind::kNumber},
        {"ProxyHost", ValueKind::kText, &SessionSettings::proxyHost},
        {"ProxyPort", ValueKind::kNumber, nullptr, &SessionSettings::proxyPort},
        {"ProxyUsername", ValueKind::kText, &SessionSettings::proxyUserName},
        {"ProxyPassword", ValueKind::kText, &SessionSettings::proxyPassword},
        {"ProxyExcludeList", ValueKind::kText, &SessionSettings::proxyExcludeList},
        {"ProxyLocalhost", ValueKind::kNumber, nullptr, &SessionSettings::proxyLocalhost},
        {"TryAgent", ValueKind::kNumber, nullptr, &SessionSettings::tryAgent},
        {"SshNoShell", ValueKind::kNumber, nullptr, &SessionSettings::sshNoShell},
        {"CloseOnExit", ValueKind::kNumber, nullptr, &SessionSettings::closeOnExit},
    }};

// One value as the registry gave it: a text's bytes, or a number.
struct StoredValue {
  std::string text;
  std::uint32_t number = 0;
};

// The values of one saved session, by kSessionValues' order; a missing one is empty.
using StoredSession =
    std::array<std::optional<StoredValue>, static_cast<std::size_t>(SessionValue::kCount)>;

// The session PuTTY loads from these values, each missing one taking PuTTY's default.
SessionSettings LoadSettings(const StoredSession& stored);

// Protocol names as sessions store them, exactly; nullopt for a name PuTTY does not know.
std::optional<Protocol> ProtocolNamed(std::string_view name);

// The port a protocol connects to when none is set: 22, telnet's and raw's 23, rlogin's 513,
// SUPDUP's 95; 0 for serial.
std::int32_t DefaultPort(Protocol protocol);

// PortForwardings ("L8080=localhost:80,D1080=", with '\' escaping) in the terminal's form.
std::vector<std::string> ParsePortForwardings(std::string_view stored);
