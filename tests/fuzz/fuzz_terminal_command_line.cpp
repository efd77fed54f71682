// Any saved session, with a few of PuTTY's options and what the machine tells, through to the
// terminal's command line, read back the way the terminal reads it: the terminal sees exactly
// the options the launcher meant for the connection, with their exact values, and nothing
// that a stored value smuggled in.
//
// Input:
//   one flag byte: bit 0 the prefix from the module path (otherwise the field as it is, with a
//   blank after it), bit 1 an agent running, bit 2 every key file a PuTTY key without
//   encryption, bit 3 a Japanese machine (code page 932 for ANSI and OEM);
//   module path, Windows user name and current directory, each ended by 0x00;
//   then items to the end, each a byte that picks what follows, modulo the number of kinds:
//     below kSessionValues.size(): that session value, a text ended by 0x00 or a number of
//       four bytes, little-endian (missing bytes are zero);
//     above: an entry of kCommandLine, with its value ended by 0x00 when it takes one.
// A text never holds a NUL: neither the registry's C strings nor a command line carry one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/tokenizer.h"
#include "base/wire.h"
#include "putty/options.h"
#include "putty/connection.h"
#include "putty/settings.h"
#include "teraterm/command_line.h"
#include "teraterm/terminal_connection.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/launcher_options.h"
#include "tests/support/terminal_reader.h"

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class InputReader {
 public:
  explicit InputReader(std::string_view input) : rest_(input) {}
  bool AtEnd() const { return rest_.empty(); }
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  std::string Text() {
    const std::size_t end = rest_.find('\0');
    std::string text(rest_.substr(0, end));
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
  }
  std::uint32_t Number() {
    std::uint32_t number = 0;
    for (int shift = 0; shift < 32; shift += 8) number |= std::uint32_t{Byte()} << shift;
    return number;
  }

 private:
  std::string_view rest_;
};

struct CommandLineItem {
  const char* token;  // null: a bare word
  bool takesValue;
};

// Options that reach the connection, and the bare words (host, then port).
constexpr CommandLineItem kCommandLine[] = {
    {nullptr, true},  {"-pw", true},     {"-pwfile", true}, {"-l", true},     {"-i", true},
    {"-P", true},     {"-L", true},      {"-R", true},      {"-D", true},     {"-sercfg", true},
    {"-sessionlog", true}, {"-ssh", false}, {"-telnet", false}, {"-raw", false},
    {"-serial", false}, {"-rlogin", false}, {"-1", false}, {"-4", false},    {"-6", false},
    {"-A", false},    {"-X", false},     {"-C", false},     {"-N", false},    {"-noagent", false},
};

std::optional<std::string> ReadPasswordFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return "file:" + path;
}

// Where the module's directory ends: at its last backslash that is a character of its own,
// not the second byte of a double-byte one (code page 932), or at its end when it has none.
std::size_t DirectoryEnd(std::string_view path) {
  std::size_t end = path.size();
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (path[i] == '\\') {
      end = i;
    } else if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
      ++i;
    }
  }
  return end;
}

// The program path the prefix names: the module's directory and the terminal's file name.
std::string ProgramFor(std::string_view modulePath) {
  return std::string(modulePath.substr(0, DirectoryEnd(modulePath))) +
         std::string(kTerminalProgramTail.substr(0, kTerminalProgramTail.size() - 1));
}

// The prefix is the module's directory, the separator and the terminal's file name, in
// quotes exactly when it holds a blank (where the platform and the terminal split) or a ';'
// (where the terminal's reading ends).
void CheckPrefix(std::string_view modulePath, std::string_view prefix) {
  constexpr std::string_view program =
      kTerminalProgramTail.substr(0, kTerminalProgramTail.size() - 1);
  FUZZ_CHECK(!prefix.empty() && prefix.back() == ' ');
  std::string_view path = prefix.substr(0, prefix.size() - 1);
  const bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
  if (quoted) path = path.substr(1, path.size() - 2);
  FUZZ_CHECK(quoted == (path.find_first_of(" ;") != std::string_view::npos));
  FUZZ_CHECK(EndsWith(path, program));
  const std::string_view directory = path.substr(0, path.size() - program.size());
  FUZZ_CHECK(directory == modulePath.substr(0, DirectoryEnd(modulePath)));
}

// A path Windows can hand over as the module's: no longer than the launcher asks for (MAX_PATH,
// its terminator included), and none of the bytes a file name cannot hold.
bool IsWindowsPath(std::string_view path) {
  if (path.size() >= 260) return false;
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\"<>|*?/").find(c) !=
                                                     std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// A forwarding as the terminal may take it: L, R or D, then host characters only.
bool IsPlainForwarding(std::string_view forwarding) {
  if (forwarding.size() < 2) return false;
  if (forwarding[0] != 'L' && forwarding[0] != 'R' && forwarding[0] != 'D') return false;
  for (const char c : forwarding.substr(1)) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       std::string_view(".-_:[]").find(c) != std::string_view::npos;
    if (!plain) return false;
  }
  return true;
}

// option followed by value, when the terminal takes that value whole: no longer than max and
// the whole word no longer than the terminal's word.
bool AddValue(std::vector<std::string>& words, std::string_view option, const std::string& value,
              std::size_t max = kTerminalReadWordBytes) {
  if (value.size() > max || option.size() + value.size() > kTerminalReadWordBytes) return false;
  words.push_back(std::string(option) + value);
  return true;
}

struct Expected {
  std::optional<std::string> host;
  std::vector<std::string> options;
  bool prefixOnly = false;  // the terminal gets no more than its program path
};

// What the terminal must read for connection, worked out from the terminal's option names
// alone.
Expected ExpectedReading(const TerminalConnection& c) {
  Expected expected;
  if (!c.connects) {
    expected.prefixOnly = true;
    return expected;
  }
  std::vector<std::string>& o = expected.options;
  const auto appearance = [&] {
    if (c.characterSet) {
      o.push_back("/KR=" + *c.characterSet);
      o.push_back("/KT=" + *c.characterSet);
    }
    if (!c.title.empty()) AddValue(o, "/W=", c.title);
    if (c.logFile) AddValue(o, "/L=", *c.logFile);
    if (c.closeWindow) o.push_back(*c.closeWindow ? "/AUTOWINCLOSE=on" : "/AUTOWINCLOSE=off");
  };
  if (c.protocol == Protocol::kSerial) {
    if (c.comPort < 1 || c.comPort > 256) {
      expected.prefixOnly = true;
      return expected;
    }
    constexpr const char* kParity[] = {"none", "odd", "even", "mark", "space"};
    constexpr const char* kFlow[] = {"none", "x", "hard", "dsrdtr"};
    o.push_back("/C=" + std::to_string(c.comPort));
    if (c.baud > 0) o.push_back("/BAUD=" + std::to_string(c.baud));
    if (c.dataBits == 7 || c.dataBits == 8) o.push_back("/CDATABIT=" + std::to_string(c.dataBits));
    if (c.parity >= 0 && c.parity <= 4) {
      o.push_back(std::string("/CPARITY=") + kParity[static_cast<std::size_t>(c.parity)]);
    }
    if (c.stopBits == 1 || c.stopBits == 2) o.push_back("/CSTOPBIT=" + std::to_string(c.stopBits));
    if (c.flowControl >= 0 && c.flowControl <= 3) {
      o.push_back(std::string("/CFLOWCTRL=") + kFlow[static_cast<std::size_t>(c.flowControl)]);
    }
    appearance();
    return expected;
  }
  const bool ssh = c.protocol == Protocol::kSsh;
  if (!ssh && c.protocol != Protocol::kTelnet && c.protocol != Protocol::kRaw) {
    expected.prefixOnly = true;
    return expected;
  }
  expected.host = c.host + ':' + std::to_string(c.port);
  if (expected.host->size() > kTerminalReadWordBytes) {
    // The terminal would cut it, port first: no host rather than another one.
    expected = Expected{};
    expected.prefixOnly = true;
    return expected;
  }
  if (c.protocol == Protocol::kRaw) {
    o = {"/nossh", "/T=0"};
  } else {
    o.push_back(ssh ? (c.ssh1Only ? "/ssh1" : "/ssh") : "/telnet");
    // Without the user name, no way of logging in either: the terminal asks for both.
    if (AddValue(o, "/user=", c.userName, kTerminalLogInBytes)) {
      std::vector<std::string> passwd;
      const bool passwordFits =
          c.password && AddValue(passwd, "/passwd=", *c.password, kTerminalLogInBytes);
      // A log-in that would go ahead by itself without a user name asks for it instead.
      const bool askUser = ssh && c.userName.empty();
      if (ssh && c.agentHoldsKey) {
        o.push_back("/auth=pageant");
        if (askUser) o.push_back("/ask4passwd");
      } else if (ssh && !c.keyFile.empty()) {
        // The key first; the password, when one was given, goes with it as the passphrase.
        std::vector<std::string> key;
        if (AddValue(key, "/keyfile=", c.keyFile)) {
          o.push_back("/auth=publickey");
          o.push_back(key.front());
          if (passwordFits) o.push_back(passwd.front());
          if (c.keyNeedsPassphrase || (c.password && !passwordFits) || askUser) {
            o.push_back("/ask4passwd");
          }
        }
      } else if (c.password) {
        if (passwordFits) {
          o.push_back("/auth=password");
          o.push_back(passwd.front());
          if (askUser) o.push_back("/ask4passwd");
        }
      } else if (ssh && c.agentLogIn) {
        o.push_back("/auth=pageant");
        o.push_back("/ask4passwd");
      }
    }
  }
  if (ssh) {
    if (c.addressFamily == 1) o.push_back("/4");
    if (c.addressFamily == 2) o.push_back("/6");
    for (const std::string& forwarding : c.forwardings) {
      if (IsPlainForwarding(forwarding)) AddValue(o, "/ssh-", forwarding);
    }
    if (c.x11Forwarding) o.push_back("/ssh-X");
    if (c.agentForwarding) o.push_back("/ssh-A");
    if (c.compression) o.push_back("/ssh-C");
    if (c.noShell) o.push_back("/ssh-N");
  }
  if (c.proxyUrl && !AddValue(o, "/proxy=", *c.proxyUrl)) {
    // A proxy that cannot be written means no connection rather than one around it.
    expected = Expected{};
    expected.prefixOnly = true;
    return expected;
  }
  appearance();
  return expected;
}

// The host as the connection holds it: a plain name, or an IPv6 literal in brackets so that
// the terminal does not cut it at its first colon; never a user name for the SSH plug-in.
void CheckHost(const TerminalConnection& c) {
  if (!c.connects || c.protocol == Protocol::kSerial) return;
  FUZZ_CHECK(c.port >= 1 && c.port <= 65535);
  std::string_view host = c.host;
  if (host.find(':') != std::string_view::npos) {
    FUZZ_CHECK(host.size() > 2 && host.front() == '[' && host.back() == ']');
    host = host.substr(1, host.size() - 2);
  }
  FUZZ_CHECK(!host.empty() && host.front() != '-' && host.front() != '/');
  FUZZ_CHECK(host.find_first_of(" \t;\"@[]") == std::string_view::npos);
}

bool IsKnownProtocolName(std::string_view name) {
  for (const std::string_view known :
       {"ssh", "telnet", "rlogin", "raw", "serial", "supdup", "ssh-connection"}) {
    if (name == known) return true;
  }
  return false;
}

// The public key of the encrypted key file the input may give.
constexpr const char* kKeyFileBlob =
    "AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint8_t flags = input.Byte();
  const std::string modulePath = input.Text();
  // The readers are plain functions: what the input says of the machine waits for them here.
  static std::string userName;
  static std::string currentDirectory;
  userName = input.Text();
  currentDirectory = input.Text();
  LocalEnvironment local;
  local.userName = [] { return userName; };
  local.currentDirectory = [] { return currentDirectory; };
  TerminalEnvironment terminal;
  // An agent with another key, or with the one of the encrypted key file too.
  if ((flags & 2) != 0) {
    terminal.agentKeys = []() -> std::optional<std::vector<std::string>> {
      return std::vector<std::string>{"another key"};
    };
  } else if ((flags & 32) != 0) {
    terminal.agentKeys = []() -> std::optional<std::vector<std::string>> {
      return std::vector<std::string>{"another key", *Base64Decode(kKeyFileBlob)};
    };
  }
  if ((flags & 4) != 0) {
    local.keyFileHead = [](const std::string&) -> std::optional<std::string> {
      return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\n";
    };
  } else if ((flags & 16) != 0) {
    local.keyFileHead = [](const std::string&) -> std::optional<std::string> {
      return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: aes256-cbc\nComment: k\n"
             "Public-Lines: 2\n" + std::string(kKeyFileBlob).insert(48, "\n") + "\n";
    };
  }
  const auto japanese = [] { return std::uint32_t{932}; };
  const auto western = [] { return std::uint32_t{1252}; };
  local.codePages.ansi = (flags & 8) != 0 ? +japanese : +western;
  local.codePages.oem = (flags & 8) != 0 ? +japanese : +western;
  local.codePages.maxCharBytes = [](std::uint32_t page) -> std::uint32_t {
    return page == 932 || page == 936 || page == 949 || page == 950 ? 2 : page < 30000 ? 1 : 0;
  };

  StoredSession stored;
  TokenList tokens;
  constexpr std::size_t kValues = kSessionValues.size();
  constexpr std::size_t kKinds = kValues + std::size(kCommandLine);
  while (!input.AtEnd()) {
    const std::size_t kind = input.Byte() % kKinds;
    if (kind < kValues) {
      StoredValue value;
      if (kSessionValues[kind].kind == ValueKind::kText) {
        value.text = input.Text();
      } else {
        value.number = input.Number();
      }
      stored[kind] = value;
      continue;
    }
    const CommandLineItem& item = kCommandLine[kind - kValues];
    if (item.token != nullptr) tokens.emplace_back(item.token);
    if (item.takesValue) tokens.push_back(input.Text());
  }

  SessionSettings settings = LoadSettings(stored);
  ApplyCommandLine(WalkOptions(tokens), settings, ReadPasswordFile);
  const TerminalConnection connection = ForTerminal(ResolveConnection(settings, local), terminal);
  CheckHost(connection);
  FUZZ_CHECK(connection.title.size() <= kTitleBytes);

  std::string prefix = modulePath + ' ';
  const bool fromModule = (flags & 1) != 0;
  if (fromModule) {
    prefix = TerminalPrefixFor(modulePath);
    CheckPrefix(modulePath, prefix);
  }
  const std::string commandLine = BuildTerminalCommandLine(connection, prefix);
  const Expected expected = ExpectedReading(connection);

  // The prefix stays as it is; a serial line's first option takes the place of its blank.
  FUZZ_CHECK(commandLine.compare(0, prefix.size() - 1, prefix, 0, prefix.size() - 1) == 0);
  if (expected.prefixOnly) {
    FUZZ_CHECK(commandLine == prefix);
  } else {
    FUZZ_CHECK(commandLine.size() > prefix.size() - 1 && commandLine[prefix.size() - 1] == ' ');
  }

  // The launcher's part read back alone, behind a plain program name; the whole line too when
  // the prefix is one the launcher makes for a path Windows can give.
  std::vector<TerminalReading> readings = {
      ReadTerminalCommandLine("P" + commandLine.substr(prefix.size() - 1))};
  if (fromModule && IsWindowsPath(modulePath)) {
    readings.push_back(ReadTerminalCommandLine(commandLine));
    FUZZ_CHECK(readings.back().program == ProgramFor(modulePath));
  }
  for (const TerminalReading& reading : readings) {
    FUZZ_CHECK(reading.host == expected.host);
    FUZZ_CHECK(reading.options == expected.options);
    for (const std::string& option : reading.options) {
      FUZZ_CHECK(option[0] == '/' && !StartsWith(option, "/M=") && !StartsWith(option, "/F="));
      FUZZ_CHECK(IsLauncherOption(option));
    }
  }

  // A protocol name the session stores but PuTTY does not know means ssh, as a missing one
  // does, and goes no further: the line is the one the session gives without it, so no word
  // holds that name as an option.
  auto& protocol = stored[static_cast<std::size_t>(SessionValue::kProtocol)];
  if (protocol && !IsKnownProtocolName(protocol->text.substr(0, protocol->text.find('\0')))) {
    protocol.reset();
    SessionSettings without = LoadSettings(stored);
    ApplyCommandLine(WalkOptions(tokens), without, ReadPasswordFile);
    const TerminalConnection again = ForTerminal(ResolveConnection(without, local), terminal);
    FUZZ_CHECK(BuildTerminalCommandLine(again, prefix) == commandLine);
  }
  return 0;
}
