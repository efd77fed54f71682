/*
 * Holds the table of PuTTY's command-line options and the code that turns a command tail into a
 * CommandLine and then into SessionSettings. ReadCommandLine either takes an "@NAME" tail whole as
 * a session name or splits the tail and hands the tokens to WalkOptions. WalkOptions keeps the
 * first bare word as the host word, turns the second into the "" port row, and sorts each known
 * option into a kFirst or kLast list. ApplyCommandLine then applies the host word, then the kFirst
 * rows, then the kLast rows, so "-P" or a bare port wins over a port set by "-ssh" or by a telnet
 * URL.
 */
#include "putty/options.h"

#include <cstdint>

#include "putty/forwarding.h"

namespace {

using S = SessionSettings;

// "-ssh", "-telnet", "-rlogin" and "-supdup" also set their protocol's port; the others leave
// the port as it is.
void SetProtocol(S& s, Protocol protocol, bool setsPort) {
  s.protocol = protocol;
  // The port comes from DefaultPort's table, so "-telnet" gives 23 and "-rlogin" 513.
  if (setsPort) s.port = DefaultPort(protocol);
}

// Each row's effect; options PuTTY reads but the launcher cannot carry have none.
constexpr OptionRow kOptionTable[] = {
      {"-load", true, Effect::kWhereItStands, nullptr},
      {"-ssh", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kSsh, true);
       }},
      {"-telnet", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kTelnet, true);
       }},
      {"-rlogin", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kRlogin, true);
       }},
      {"-supdup", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kSupdup, true);
       }},
      {"-raw", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kRaw, false);
       }},
      // The host, a word or the session's, is the serial line to open.
      {"-serial", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kSerial, false);
         // ApplyCommandLine applies the host word before any option, so this copies the word from
         // this line when there is one, and otherwise the loaded session's host.
         s.serialLine = s.hostName;
       }},
      {"-ssh-connection", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) {
         SetProtocol(s, Protocol::kSshConnection, false);
       }},
      {"-l", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) { s.userName = v; }},
      {"-i", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) { s.publicKeyFile = v; }},
      {"-L", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         // The direction letter goes in front of the value, so "-L 8080:h:80" is handed on as
         // "L8080:h:80".
         SetForwarding(s.portForwardings, 'L' + v);
       }},
      {"-R", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         SetForwarding(s.portForwardings, 'R' + v);
       }},
      {"-D", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         SetForwarding(s.portForwardings, 'D' + v);
       }},
      {"-A", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.agentForwarding = 1; }},
      {"-a", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.agentForwarding = 0; }},
      {"-X", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.x11Forwarding = 1; }},
      {"-x", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.x11Forwarding = 0; }},
      {"-C", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.compression = 1; }},
      {"-1", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.sshProtocol = 0; }},
      {"-2", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.sshProtocol = 3; }},
      {"-N", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.sshNoShell = 1; }},
      {"-agent", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 1; }},
      {"-pagent", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 1; }},
      {"-pageant", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 1; }},
      {"-noagent", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 0; }},
      {"-nopagent", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 0; }},
      {"-nopageant", false, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.tryAgent = 0; }},
      {"-sessionlog", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         s.logFileName = v;
         // "-sessionlog", "-sshlog" and "-sshrawlog" write the same two fields in line order, so
         // the last of them on the line decides both the name and the type.
         s.logType = 2;
       }},
      // A log of SSH's packets or raw data in place of the session's: no text log is written.
      {"-sshlog", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         s.logFileName = v;
         s.logType = 3;
       }},
      {"-sshrawlog", true, Effect::kFirst,
       [](S& s, const std::string& v, PasswordFileReader) {
         s.logFileName = v;
         s.logType = 4;
       }},
      // A local proxy command cannot be handed to the terminal.
      {"-proxycmd", true, Effect::kFirst,
       [](S& s, const std::string&, PasswordFileReader) { s.proxyMethod = 5; }},
      {"-P", true, Effect::kLast,
       [](S& s, const std::string& v, PasswordFileReader) { s.port = ParseNumber(v); }},
      {"", true, Effect::kLast,
       [](S& s, const std::string& v, PasswordFileReader) { s.port = ParseNumber(v); }},
      {"-pw", true, Effect::kLast,
       [](S& s, const std::string& v, PasswordFileReader) { s.password = v; }},
      // A file that cannot be read gives no password: the terminal then asks for one.
      {"-pwfile", true, Effect::kLast,
       [](S& s, const std::string& v, PasswordFileReader read) {
         // "-pw" and "-pwfile" are both kLast and run in line order, so the last one that yields a
         // password wins. An unreadable file leaves any earlier password in place.
         if (std::optional<std::string> password = read(v)) s.password = std::move(password);
       }},
      {"-4", false, Effect::kLast,
       [](S& s, const std::string&, PasswordFileReader) { s.addressFamily = 1; }},
      {"-ipv4", false, Effect::kLast,
       [](S& s, const std::string&, PasswordFileReader) { s.addressFamily = 1; }},
      {"-6", false, Effect::kLast,
       [](S& s, const std::string&, PasswordFileReader) { s.addressFamily = 2; }},
      {"-ipv6", false, Effect::kLast,
       [](S& s, const std::string&, PasswordFileReader) { s.addressFamily = 2; }},
      {"-sercfg", true, Effect::kLast,
       [](S& s, const std::string& v, PasswordFileReader) { ApplySerialConfig(s, v); }},
      {"-cert", true, Effect::kNone, nullptr},
      {"-nc", true, Effect::kNone, nullptr},
      {"-m", true, Effect::kNone, nullptr},
      {"-hostkey", true, Effect::kNone, nullptr},
      {"-loghost", true, Effect::kNone, nullptr},
      {"-preconnectcommand", true, Effect::kNone, nullptr},
      {"-t", false, Effect::kNone, nullptr},
      {"-T", false, Effect::kNone, nullptr},
      {"-share", false, Effect::kNone, nullptr},
      {"-noshare", false, Effect::kNone, nullptr},
      {"-no-trivial-auth", false, Effect::kNone, nullptr},
      {"-logoverwrite", false, Effect::kNone, nullptr},
      {"-logappend", false, Effect::kNone, nullptr},
      {"-restrict-acl", false, Effect::kNone, nullptr},
};

// Blank plus '\t' through '\r' (tab, LF, VT, FF, CR), the set that C's isspace takes in the "C"
// locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// The table is a constexpr array of static lifetime, so the row pointers that AppliedOption keeps
// stay valid for the whole program.
std::span<const OptionRow> OptionTable() { return kOptionTable; }

// A linear scan in table order with byte-exact comparison: "-p" does not find "-P".
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionTable) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Traced: " -12x" skips the blank, reads the sign, reads 12 and stops at 'x', giving -12. "-"
// alone and "abc" give 0.
std::int32_t ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Beyond any port or speed: held there, so that a long run of digits cannot overflow.
    if (value < 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  // A clamped value negates to -2147483647, so the result never reaches INT32_MIN.
  return static_cast<std::int32_t>(negative ? -value : value);
}

// Traced: "9600,8,n,1,N" sets speed 9600, 8 data bits, parity 0, stop half-bits 2 and flow 0. The
// order of tests matters: "1" and "2" are stop bits, never speeds, and a single '5' to '9' is a
// data-bit count.
void ApplySerialConfig(SessionSettings& settings, std::string_view list) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    // A trailing comma leaves an empty list and ends the loop. An empty item between commas
    // matches nothing, and ParseNumber gives 0 for it, so it is ignored.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (item == "1") {
      settings.serialStopHalfBits = 2;
    } else if (item == "1.5") {
      settings.serialStopHalfBits = 3;
    } else if (item == "2") {
      settings.serialStopHalfBits = 4;
    } else if (item.size() == 1 && item[0] >= '5' && item[0] <= '9') {
      settings.serialDataBits = item[0] - '0';
    } else if (item.size() == 1 && std::string_view("noems").find(item[0]) != std::string_view::npos) {
      // The parity is the letter's place in "noems": 'n' 0, 'o' 1, 'e' 2, 'm' 3, 's' 4.
      settings.serialParity = static_cast<std::int32_t>(std::string_view("noems").find(item[0]));
    } else if (item.size() == 1 && std::string_view("NXRD").find(item[0]) != std::string_view::npos) {
      // Flow control is likewise the letter's place in "NXRD": 'N' 0 through 'D' 3.
      settings.serialFlowControl = static_cast<std::int32_t>(std::string_view("NXRD").find(item[0]));
    } else if (const std::int32_t speed = ParseNumber(item); speed > 0) {
      settings.serialSpeed = speed;
    }
  }
}

void ApplyHostWord(SessionSettings& settings, std::string_view word) {
  constexpr std::string_view kTelnetUrl = "telnet:";
  if (word.substr(0, kTelnetUrl.size()) != kTelnetUrl) {
    settings.hostName = std::string(word);
    return;
  }
  // "telnet://host:port/": telnet there, on 23 when no port is given.
  word.remove_prefix(kTelnetUrl.size());
  if (word.substr(0, 2) == "//") word.remove_prefix(2);
  settings.protocol = Protocol::kTelnet;
  std::size_t end = 0;
  // Colons inside brackets do not end the host. Traced: "[::1]:2323/" stops at the ':' after ']',
  // giving host "[::1]" and port 2323.
  for (int depth = 0; end < word.size(); ++end) {
    if (word[end] == '[') ++depth;
    if (word[end] == ']' && depth > 0) --depth;
    if (depth == 0 && (word[end] == ':' || word[end] == '/')) break;
  }
  settings.hostName = std::string(word.substr(0, end));
  settings.port = end < word.size() && word[end] == ':' ? ParseNumber(word.substr(end + 1)) : 23;
}

CommandLine WalkOptions(const TokenList& tokens) {
  CommandLine line;
  std::vector<AppliedOption> first;
  std::vector<AppliedOption> last;
  bool hostSeen = false;
  bool portSeen = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    // Only tokens that begin with '-' are looked up, so the "" row is reached solely through the
    // bare port word.
    const OptionRow* row = token.empty() || token[0] != '-' ? nullptr : FindOption(token);
    if (row == nullptr) {
      // An unknown option is passed over. An empty token, from two blanks in a row, is no
      // word at all: PuTTY's own splitting never makes one.
      if (token.empty() || token[0] == '-') continue;
      // A bare word: the first is the host, where it stands; the second the port.
      if (!hostSeen) {
        hostSeen = true;
        line.hostWord = token;
      } else if (!portSeen) {
        portSeen = true;
        // A third or later bare word is dropped.
        last.push_back({FindOption(""), token});
      }
      continue;
    }
    // A trailing option that needs a value is dropped along with the rest of the line.
    if (row->takesValue && i + 1 == tokens.size()) break;  // an option without its value
    // The value is taken whatever it looks like: "-l -P" sets the user name to "-P".
    const std::string value = row->takesValue ? tokens[++i] : std::string();
    switch (row->effect) {
      case Effect::kWhereItStands:
        // Replaces everything, the host word before it included; an empty name is "Default
        // Settings".
        line.sessionName = value;
        line.hostWord.reset();
        break;
      case Effect::kFirst: first.push_back({row, value}); break;
      case Effect::kLast: last.push_back({row, value}); break;
      case Effect::kNone: break;
    }
  }
  line.options = std::move(first);
  // kFirst options come first and kLast after them, each kept in line order, which is the order
  // ApplyCommandLine runs them in.
  for (AppliedOption& option : last) line.options.push_back(std::move(option));
  return line;
}

// commandTail must be a non-null, zero-terminated string. Reading index 1 stays in bounds because
// index 0 is then a non-zero '&'.
CommandLine ReadCommandLine(const char* commandTail) {
  // The mark of a PuTTY started from another one with its access list restricted: taken off,
  // the rest is read as any tail.
  if (commandTail[0] == '&' && commandTail[1] == 'R') commandTail += 2;
  std::string_view tail(commandTail);
  // Only an '@' at the very start counts: a blank before it sends the whole tail to the option
  // walk. After '@', leading blanks are kept as part of the name.
  if (tail.substr(0, 1) != "@") return WalkOptions(SplitCommandLine(commandTail));
  // The rest of the line is the session's name as it is, less trailing white space.
  tail.remove_prefix(1);
  while (!tail.empty() && IsSpace(tail.back())) tail.remove_suffix(1);
  CommandLine line;
  line.sessionName = std::string(tail);
  line.sessionFromList = true;
  return line;
}

void ApplyCommandLine(const CommandLine& line, SessionSettings& settings,
                      PasswordFileReader readPasswordFile) {
  // The host word goes first so that "-serial" can copy it and "-P" can replace a port taken from
  // a telnet URL.
  if (line.hostWord) ApplyHostWord(settings, *line.hostWord);
  for (const AppliedOption& option : line.options) {
    // Rows with a null apply are kWhereItStands or kNone, and WalkOptions never queues those, so
    // apply is always set here.
    option.row->apply(settings, option.value, readPasswordFile);
  }
}
