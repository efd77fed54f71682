#include "putty/connection.h"

#include "base/reader.h"
#include "putty/forwarding.h"
#include "putty/host.h"
#include "putty/public_key.h"

namespace {

// The proxy PuTTY would use for host: none for a local or excluded host.
std::optional<ProxySettings> ResolveProxy(const SessionSettings& s, std::string_view host) {
  if (s.proxyMethod == 0) return std::nullopt;
  if (IsLocalHostName(host) && s.proxyLocalhost == 0) return std::nullopt;
  if (MatchesExcludeList(host, s.proxyExcludeList)) return std::nullopt;
  return ProxySettings{s.proxyMethod, s.proxyHost, s.proxyPort, s.proxyUserName,
                       s.proxyPassword};
}

// Character set, title and log: with every connection.
void ResolveAppearance(const SessionSettings& s, const LocalEnvironment& local,
                       std::string_view host, Connection& c) {
  if (s.lineCodePage) {
    c.codePage = SessionCodePage(*s.lineCodePage, static_cast<std::uint32_t>(s.fontCharSet),
                                 local.codePages);
  }
  c.title = s.windowTitle;
  if (s.logType == 1 || s.logType == 2) {
    c.logFile = ReadLogFileName(s.logFileName, Ask(local.currentDirectory), host);
  }
}

}  // namespace

Connection ResolveConnection(const SessionSettings& s, const LocalEnvironment& local) {
  Connection c;
  c.protocol = s.protocol;
  // PuTTY reads a number it does not know as its default.
  c.closeOnExit = s.closeOnExit >= 0 && s.closeOnExit <= 2 ? s.closeOnExit : 1;
  if (s.protocol == Protocol::kSerial) {
    c.serialLine = s.serialLine;
    c.serialSpeed = s.serialSpeed;
    c.serialDataBits = s.serialDataBits;
    c.serialStopHalfBits = s.serialStopHalfBits;
    // A parity or flow control PuTTY does not know reads as its default.
    c.serialParity = s.serialParity >= 0 && s.serialParity <= 4 ? s.serialParity : 0;
    c.serialFlowControl =
        s.serialFlowControl >= 0 && s.serialFlowControl <= 3 ? s.serialFlowControl : 1;
    ResolveAppearance(s, local, s.hostName, c);
    return c;
  }

  const HostParts parts = SplitHostName(s.hostName);
  c.host = parts.host;
  c.proxy = ResolveProxy(s, parts.host);
  c.port = s.port >= 1 && s.port <= 65535 ? s.port : DefaultPort(s.protocol);
  c.addressFamily = s.addressFamily == 1 || s.addressFamily == 2 ? s.addressFamily : 0;
  ResolveAppearance(s, local, parts.host, c);
  if (s.protocol == Protocol::kRaw) return c;

  c.userName = parts.userName ? *parts.userName : s.userName;
  if (c.userName.empty() && s.userNameFromEnvironment != 0) c.userName = Ask(local.userName);
  // PuTTY takes "-pw" and "-pwfile" for SSH only.
  if (s.protocol != Protocol::kSsh) return c;
  c.password = s.password;

  c.ssh1Only = s.sshProtocol == 0;
  // PuTTY logs in with a key file only when it can load it; otherwise it says so and goes on
  // as if none were set: the password, else the agent. Its public key picks the agent's copy.
  if (!s.publicKeyFile.empty()) {
    if (const std::optional<std::string> head = KeyFileHead(s.publicKeyFile, local.keyFileHead)) {
      if (IsPuttyKeyFile(*head)) {
        c.keyFile = s.publicKeyFile;
        c.keyNeedsPassphrase = !IsUnencryptedPuttyKey(*head);
      }
      c.keyPublicBlob = KeyFilePublicBlob(*head);
    }
  }
  c.agentAllowed = s.tryAgent != 0;
  for (const std::string& forwarding : s.portForwardings) {
    if (PuttySetsUpForwarding(forwarding)) c.forwardings.push_back(forwarding);
  }
  c.x11Forwarding = s.x11Forwarding != 0;
  c.agentForwarding = s.agentForwarding != 0;
  c.compression = s.compression != 0;
  c.noShell = s.sshNoShell != 0;
  return c;
}
