#include "session/connection.h"

#include "session/characters.h"
#include "session/ascii.h"
#include "session/host.h"
#include "session/terminal_values.h"

namespace {

bool IsForwardingByte(char c) { return IsHostNameByte(c) || c == ':' || c == '[' || c == ']'; }

bool TakesHost(Protocol protocol) {
  return protocol == Protocol::kSsh || protocol == Protocol::kTelnet || protocol == Protocol::kRaw;
}

// Character set, title and log: with every connection that reaches somewhere.
void ResolveAppearance(const SessionSettings& s, const LocalEnvironment& local, Connection& c) {
  if (s.lineCodePage) {
    c.characterSet = TerminalCharacterSet(*s.lineCodePage,
                                          static_cast<std::uint32_t>(s.fontCharSet), local.codePages);
  }
  c.title = CutAtCharacter(s.windowTitle, kTitleBytes);
  if (s.logType == 1 || s.logType == 2) {
    c.logFile = TerminalLogFileName(s.logFileName, Ask(local.currentDirectory));
  }
}

void ResolveSerial(const SessionSettings& s, Connection& c) {
  // A serial line named on the command line stands where the host would.
  c.comPort = ComPortNumber(s.hostFromCommandLine ? s.hostName : s.serialLine);
  if (c.comPort == 0) return;
  c.connects = true;
  c.baud = s.serialSpeed > 0 ? s.serialSpeed : 0;
  c.dataBits = s.serialDataBits == 7 || s.serialDataBits == 8 ? s.serialDataBits : 0;
  c.stopBits = s.serialStopHalfBits == 2 ? 1 : s.serialStopHalfBits == 4 ? 2 : 0;
  c.parity = s.serialParity >= 0 && s.serialParity <= 4 ? s.serialParity : -1;
  c.flowControl = s.serialFlowControl >= 0 && s.serialFlowControl <= 3 ? s.serialFlowControl : -1;
}

// The proxy PuTTY would use for host: none for a local or excluded host. False when there is
// one that the terminal cannot take: then no connection rather than one around it.
bool ResolveProxy(const SessionSettings& s, std::string_view host, Connection& c) {
  if (s.proxyMethod == 0) return true;
  if (IsLocalHostName(host) && s.proxyLocalhost == 0) return true;
  if (MatchesExcludeList(host, s.proxyExcludeList)) return true;
  c.proxyUrl = TerminalProxyUrl(
      {s.proxyMethod, s.proxyHost, s.proxyPort, s.proxyUserName, s.proxyPassword});
  return c.proxyUrl.has_value();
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

std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  const std::string whole(text);
  const char* p = whole.c_str();
  while (*p != '\0') {
    const char* next = NextChar(p);
    if (static_cast<std::size_t>(next - whole.c_str()) > maxBytes) break;
    p = next;
  }
  return whole.substr(0, static_cast<std::size_t>(p - whole.c_str()));
}

bool IsSafeForwarding(std::string_view forwarding) {
  if (forwarding.size() < 2) return false;
  if (forwarding[0] != 'L' && forwarding[0] != 'R' && forwarding[0] != 'D') return false;
  for (const char c : forwarding.substr(1)) {
    if (!IsForwardingByte(c)) return false;
  }
  return true;
}

Connection ResolveConnection(const SessionSettings& s, const LocalEnvironment& local) {
  Connection c;
  c.protocol = s.protocol;
  if (s.protocol == Protocol::kSerial) {
    ResolveSerial(s, c);
    if (c.connects) ResolveAppearance(s, local, c);
    return c;
  }
  if (!TakesHost(s.protocol)) return c;  // the terminal has no such protocol

  const HostParts parts = SplitHostName(s.hostName);
  if (!IsSafeHost(parts.host)) return c;
  if (!ResolveProxy(s, parts.host, c)) {
    c.proxyUrl.reset();
    return c;
  }
  c.connects = true;
  c.host = IsIpv6Literal(parts.host) ? '[' + parts.host + ']' : parts.host;
  c.port = s.port >= 1 && s.port <= 65535 ? s.port : s.protocol == Protocol::kTelnet ? 23 : 22;
  c.addressFamily = s.addressFamily == 1 || s.addressFamily == 2 ? s.addressFamily : 0;
  ResolveAppearance(s, local, c);
  if (s.protocol == Protocol::kRaw) return c;

  c.userName = parts.userName ? *parts.userName : s.userName;
  if (c.userName.empty() && s.userNameFromEnvironment != 0) c.userName = Ask(local.userName);
  c.password = s.password;
  if (s.protocol != Protocol::kSsh) return c;

  c.ssh1Only = s.sshProtocol == 0;
  // PuTTY tries the key file first, and a password given for the run answers its first
  // prompt: for an encrypted key, the passphrase. Without either, the agent.
  c.keyFile = s.publicKeyFile;
  if (!c.keyFile.empty() && !c.password) {
    const std::optional<std::string> head = KeyFileHead(c.keyFile, local.keyFileHead);
    c.keyNeedsPassphrase = !head || !IsUnencryptedPuttyKey(*head);
  }
  // Looked for last, and only when the answer decides the log-in.
  c.agentLogIn = c.keyFile.empty() && !c.password && s.tryAgent != 0 && Ask(local.agentRunning);
  for (const std::string& forwarding : s.portForwardings) {
    if (IsSafeForwarding(forwarding)) c.forwardings.push_back(forwarding);
  }
  c.x11Forwarding = s.x11Forwarding != 0;
  c.agentForwarding = s.agentForwarding != 0;
  c.compression = s.compression != 0;
  c.noShell = s.sshNoShell != 0;
  return c;
}
