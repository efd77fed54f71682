#include "teraterm/command_line.h"

#include <array>

#include "base/characters.h"
#include "teraterm/checks.h"

namespace {

// What the terminal is told for each protocol it can make; the others have no row.
struct TerminalProtocol {
  Protocol protocol;
  std::string_view options;
  bool logIn;  // user name and password
  bool ssh;    // log-in method, forwarding and the other SSH options
};

constexpr TerminalProtocol kTerminalProtocols[] = {
    {Protocol::kSsh, " /ssh", true, true},
    {Protocol::kTelnet, " /telnet", true, false},
    {Protocol::kRaw, " /nossh /T=0", false, false},
};

constexpr std::array<std::string_view, 5> kParityNames = {"none", "odd", "even", "mark", "space"};
constexpr std::array<std::string_view, 4> kFlowNames = {"none", "x", "hard", "dsrdtr"};

// Appends " " option value, the value quoted; false, with nothing appended, when the terminal
// would not read it back whole.
bool AppendValue(std::string& line, std::string_view option, std::string value,
                 std::size_t maxBytes = kTerminalWordBytes) {
  if (value.find('\0') != std::string::npos || value.size() > maxBytes ||
      option.size() + value.size() > kTerminalWordBytes) {
    return false;
  }
  QuoteForTerminal(value);
  line += ' ';
  line += option;
  line += value;
  return true;
}

void AppendNumber(std::string& line, std::string_view option, std::int32_t number) {
  line += ' ';
  line += option;
  line += std::to_string(number);
}

void AppendLogIn(std::string& line, const TerminalConnection& c, bool ssh) {
  // Without its user name a log-in would go ahead as nobody: the terminal asks for both.
  if (!AppendValue(line, "/user=", c.userName, kTerminalLogInBytes)) return;
  // Told to log in by itself with no user name, the terminal sends an empty one and fails;
  // its dialog asks for the name, as PuTTY's "login as:" does, with the rest filled in.
  const bool askUser = ssh && c.userName.empty();
  if (ssh && c.agentHoldsKey) {
    // The agent signs with its copy of the key: nothing to ask, and no key file to read.
    line += " /auth=pageant";
    if (askUser) line += " /ask4passwd";
  } else if (ssh && !c.keyFile.empty()) {
    std::string key;
    if (!AppendValue(key, "/keyfile=", c.keyFile)) return;
    line += " /auth=publickey" + key;
    // A password goes with the key: the terminal takes it as the passphrase of an encrypted
    // key, which its dialog then shows for the user to keep or change, and passes it over for
    // a key without one. One that cannot be passed whole: the dialog asks.
    std::string passphrase;
    const bool passed =
        c.password && AppendValue(passphrase, "/passwd=", *c.password, kTerminalLogInBytes);
    line += passphrase;
    if (c.keyNeedsPassphrase || (c.password && !passed) || askUser) line += " /ask4passwd";
  } else if (c.password) {
    std::string auth;
    if (AppendValue(auth, "/passwd=", *c.password, kTerminalLogInBytes)) {
      line += " /auth=password" + auth;
      if (askUser) line += " /ask4passwd";
    }
  } else if (ssh && c.agentLogIn) {
    // The dialog, rather than an ended connection, when the agent has no key the server takes.
    line += " /auth=pageant /ask4passwd";
  }
}

void AppendSsh(std::string& line, const TerminalConnection& c) {
  if (c.addressFamily == 1) line += " /4";
  if (c.addressFamily == 2) line += " /6";
  for (const std::string& forwarding : c.forwardings) {
    if (IsSafeForwarding(forwarding)) AppendValue(line, "/ssh-", forwarding);
  }
  if (c.x11Forwarding) line += " /ssh-X";
  if (c.agentForwarding) line += " /ssh-A";
  if (c.compression) line += " /ssh-C";
  if (c.noShell) line += " /ssh-N";
}

void AppendSerial(std::string& line, const TerminalConnection& c) {
  AppendNumber(line, "/C=", c.comPort);
  if (c.baud > 0) AppendNumber(line, "/BAUD=", c.baud);
  if (c.dataBits == 7 || c.dataBits == 8) AppendNumber(line, "/CDATABIT=", c.dataBits);
  if (c.parity >= 0 && c.parity < 5) {
    line += " /CPARITY=";
    line += kParityNames[static_cast<std::size_t>(c.parity)];
  }
  if (c.stopBits == 1 || c.stopBits == 2) AppendNumber(line, "/CSTOPBIT=", c.stopBits);
  if (c.flowControl >= 0 && c.flowControl < 4) {
    line += " /CFLOWCTRL=";
    line += kFlowNames[static_cast<std::size_t>(c.flowControl)];
  }
}

void AppendAppearance(std::string& line, const TerminalConnection& c) {
  // The names come from the launcher's own table; checked all the same, as every value is.
  if (c.characterSet && AppendValue(line, "/KR=", *c.characterSet)) {
    AppendValue(line, "/KT=", *c.characterSet);
  }
  if (!c.title.empty()) AppendValue(line, "/W=", CutAtCharacter(c.title, kTitleBytes));
  if (c.logFile) AppendValue(line, "/L=", *c.logFile);
  if (c.closeWindow) line += *c.closeWindow ? " /AUTOWINCLOSE=on" : " /AUTOWINCLOSE=off";
}

}  // namespace

std::string TerminalProgramFor(std::string_view modulePath) {
  // Stepped by characters: the second byte of a double-byte character may be 0x5C, and it is
  // no directory separator.
  const std::string path(modulePath);
  std::size_t directoryEnd = path.size();
  for (const char* p = path.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\') directoryEnd = static_cast<std::size_t>(p - path.c_str());
  }
  std::string program = path.substr(0, directoryEnd);
  program.append(kTerminalProgramTail.substr(0, kTerminalProgramTail.size() - 1));
  return program;
}

std::string TerminalPrefixFor(std::string_view modulePath) {
  std::string program = TerminalProgramFor(modulePath);
  // Unquoted, a blank in the path would make the platform try "C:\Program.exe" and the like
  // first, and make the terminal read the path's pieces as host names; a ';' would end the
  // terminal's reading of its whole command line.
  if (program.find_first_of(" ;") != std::string::npos) program = '"' + program + '"';
  return program + ' ';
}

void QuoteForTerminal(std::string& value) {
  if (value.find_first_of(" \t;\"") == std::string::npos) return;
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  value = std::move(quoted);
}

std::string BuildTerminalCommandLine(const TerminalConnection& c, std::string prefix) {
  std::string line = prefix;
  // Without a connection the terminal opens its own dialog: anything given with it would
  // have nothing to go to.
  if (!c.connects) return line;
  if (c.protocol == Protocol::kSerial) {
    if (c.comPort < 1 || c.comPort > 256) return line;
    if (!line.empty() && line.back() == ' ') line.pop_back();  // each option brings its own
    AppendSerial(line, c);
    AppendAppearance(line, c);
    return line;
  }
  const TerminalProtocol* protocol = nullptr;
  for (const TerminalProtocol& row : kTerminalProtocols) {
    if (row.protocol == c.protocol) protocol = &row;
  }
  std::string_view host = c.host;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  // Unquoted, so it must hold nothing the terminal would split at or read as an option, and
  // be short enough that the terminal keeps the port.
  const std::string hostWord = c.host + ':' + std::to_string(c.port);
  if (protocol == nullptr || !IsSafeHost(host) || hostWord.size() > kTerminalWordBytes) {
    return line;
  }
  line += hostWord;
  line += protocol->ssh && c.ssh1Only ? std::string_view(" /ssh1") : protocol->options;
  if (protocol->logIn) AppendLogIn(line, c, protocol->ssh);
  if (protocol->ssh) AppendSsh(line, c);
  if (c.proxyUrl) {
    // Not written is not connected: going around the proxy may leave through the wrong network.
    if (!AppendValue(line, "/proxy=", *c.proxyUrl)) return prefix;
  }
  AppendAppearance(line, c);
  return line;
}
