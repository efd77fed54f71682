#include "teraterm/terminal_connection.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/reader.h"
#include "teraterm/checks.h"
#include "teraterm/terminal_values.h"
#include "teraterm/terminal_version.h"

namespace {

bool TakesHost(Protocol protocol) {
  return protocol == Protocol::kSsh || protocol == Protocol::kTelnet || protocol == Protocol::kRaw;
}

// Character set, title, log and the window's end: with every connection that reaches
// somewhere.
void Appearance(const Connection& p, TerminalConnection& c) {
  if (p.codePage) c.characterSet = TerminalCodePageName(*p.codePage);
  c.title = CutAtCharacter(p.title, kTitleBytes);
  if (p.logFile) c.logFile = TerminalLogFileName(*p.logFile);
  // "Only on a clean exit" has no form of the terminal's: its own setting stays.
  if (p.closeOnExit == 0) c.closeWindow = false;
  if (p.closeOnExit == 2) c.closeWindow = true;
}

void Serial(const Connection& p, TerminalConnection& c) {
  c.comPort = ComPortNumber(p.serialLine);
  if (c.comPort == 0) return;
  c.connects = true;
  c.baud = p.serialSpeed > 0 ? p.serialSpeed : 0;
  c.dataBits = p.serialDataBits == 7 || p.serialDataBits == 8 ? p.serialDataBits : 0;
  c.stopBits = p.serialStopHalfBits == 2 ? 1 : p.serialStopHalfBits == 4 ? 2 : 0;
  c.parity = p.serialParity >= 0 && p.serialParity <= 4 ? p.serialParity : -1;
  c.flowControl =
      p.serialFlowControl >= 0 && p.serialFlowControl <= 3 ? p.serialFlowControl : -1;
}

// The keys of the agent the terminal's client will use: the first of its agents that is
// there, asked in its order and no further. TeraTerm 4 asks Pageant alone; a terminal whose
// version cannot be read is taken for a current one.
std::optional<std::vector<std::string>> TerminalAgentKeys(const TerminalEnvironment& local) {
  if (std::optional<std::vector<std::string>> keys = Ask(local.agentKeys)) return keys;
  if (IsTeraTerm4(Ask(local.terminalMajorVersion))) return std::nullopt;
  return Ask(local.pipeAgentKeys);
}

// The terminal tries one way of logging in by itself. PuTTY's order, as far as that allows:
// the agent's copy of the key file's key; the key file; the password; any key of the agent,
// in the dialog, since the terminal ends the connection when the server takes none of them.
void LogIn(const Connection& p, const TerminalEnvironment& local, TerminalConnection& c) {
  // The agent is asked only when its answer decides the log-in: for the key file's own key,
  // or, with neither a key file PuTTY loads nor a password, for any key at all.
  const bool keyDecides = p.agentAllowed && p.keyPublicBlob.has_value();
  const bool anyKeyDecides = p.agentAllowed && p.keyFile.empty() && !p.password;
  std::optional<std::vector<std::string>> agentKeys;
  if (keyDecides || anyKeyDecides) agentKeys = TerminalAgentKeys(local);
  if (keyDecides && agentKeys &&
      std::find(agentKeys->begin(), agentKeys->end(), *p.keyPublicBlob) != agentKeys->end()) {
    c.agentHoldsKey = true;
    return;
  }
  c.keyFile = p.keyFile;
  c.keyNeedsPassphrase = p.keyNeedsPassphrase;
  // An agent without keys is passed over, as PuTTY goes on to the password.
  c.agentLogIn = anyKeyDecides && agentKeys && !agentKeys->empty();
}

}  // namespace

std::int32_t ComPortNumber(std::string_view line) {
  if (line.substr(0, 4) == "\\\\.\\") line.remove_prefix(4);
  if (line.size() < 4 || line.size() > 6) return 0;
  const std::string_view com = line.substr(0, 3);
  if ((com[0] | 0x20) != 'c' || (com[1] | 0x20) != 'o' || (com[2] | 0x20) != 'm') return 0;
  if (line[3] == '0') return 0;
  std::int32_t number = 0;
  for (const char c : line.substr(3)) {
    if (!IsAsciiDigit(c)) return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 256 ? number : 0;
}

TerminalConnection ForTerminal(const Connection& p, const TerminalEnvironment& local) {
  TerminalConnection c;
  c.protocol = p.protocol;
  if (p.protocol == Protocol::kSerial) {
    Serial(p, c);
    if (c.connects) Appearance(p, c);
    return c;
  }
  if (!TakesHost(p.protocol)) return c;  // the terminal has no such protocol
  if (!IsSafeHost(p.host)) return c;
  if (p.proxy) {
    // A proxy the terminal cannot take: no connection rather than one around it.
    c.proxyUrl = TerminalProxyUrl(*p.proxy);
    if (!c.proxyUrl) return c;
  }
  c.connects = true;
  c.host = IsIpv6Literal(p.host) ? '[' + p.host + ']' : p.host;
  c.port = p.port;
  c.addressFamily = p.addressFamily;
  Appearance(p, c);
  if (p.protocol == Protocol::kRaw) return c;

  c.userName = p.userName;
  c.password = p.password;
  if (p.protocol != Protocol::kSsh) return c;

  c.ssh1Only = p.ssh1Only;
  LogIn(p, local, c);
  for (const std::string& forwarding : p.forwardings) {
    if (IsSafeForwarding(forwarding)) c.forwardings.push_back(forwarding);
  }
  c.x11Forwarding = p.x11Forwarding;
  c.agentForwarding = p.agentForwarding;
  c.compression = p.compression;
  c.noShell = p.noShell;
  return c;
}
