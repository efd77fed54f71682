// A whole process command line through everything the launcher decides from it: tail, tokens,
// the option walk, the session it starts from, the connection and the terminal's command line.
// The saved sessions come from a fake store: an ordinary one, ones whose stored values try to
// become terminal options, and names that are not there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/characters.h"
#include "putty/forwarding.h"
#include "putty/options.h"
#include "base/tokenizer.h"
#include "teraterm/command_line.h"
#include "base/command_tail.h"
#include "putty/launch_plan.h"
#include "putty/connection.h"
#include "putty/settings.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/launcher_options.h"
#include "tests/support/terminal_reader.h"

namespace {

bool IsWhiteOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x20;
}

// Code page 932 written out again, so that the stepping is checked too rather than trusted.
bool OpensDoubleByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

struct Segment {
  std::string_view text;
  bool endsWithQuote;  // its last character, not merely its last byte, is a '"'
};

// The tail cut at its separating blanks, found apart from the tokenizer: one character at a
// time, where only a character of one byte can be a blank, quote or backslash, a backslash
// flips the escape, and a quote that is not escaped flips the quoting.
std::vector<Segment> Segments(const char* tail) {
  std::vector<Segment> segments;
  const char* start = tail;
  bool lastIsQuote = false;
  bool escaped = false;
  bool inQuotes = false;
  const char* p = tail;
  while (*p != '\0') {
    const char* next = NextChar(p);
    FUZZ_CHECK(next == (OpensDoubleByte(*p) && p[1] != '\0' ? p + 2 : p + 1));
    const char c = next == p + 1 ? *p : '\0';
    if (c == ' ' && !inQuotes) {
      segments.push_back({std::string_view(start, static_cast<std::size_t>(p - start)),
                          start != p && lastIsQuote});
      start = next;
    }
    if (c == '\\') {
      escaped = !escaped;
    } else {
      if (c == '"' && !escaped) inQuotes = !inQuotes;
      escaped = false;
    }
    lastIsQuote = c == '"';
    p = next;
  }
  segments.push_back({std::string_view(start, static_cast<std::size_t>(p - start)),
                      start != p && lastIsQuote});
  return segments;
}

// A token is its segment less a quote at the front and then a quote as the last character of
// what is left, escaped or not.
std::string_view ExpectedToken(const Segment& segment) {
  std::string_view token = segment.text;
  if (!token.empty() && token.front() == '"') token.remove_prefix(1);
  if (!token.empty() && segment.endsWithQuote) token.remove_suffix(1);
  return token;
}

StoredValue Text(std::string text) { return {std::move(text), 0}; }
StoredValue Number(std::uint32_t number) { return {std::string(), number}; }

StoredSession Stored(std::initializer_list<std::pair<SessionValue, StoredValue>> values) {
  StoredSession stored;
  for (const auto& [name, value] : values) stored[static_cast<std::size_t>(name)] = value;
  return stored;
}

using V = SessionValue;

constexpr std::string_view kStoredHost = "stored.example";
constexpr std::string_view kStoredUser = "stored user";
constexpr std::string_view kStoredKey = "C:\\Keys\\stored key.ppk";
constexpr std::string_view kStoredLog = "C:\\Logs\\&H &Y.log";

// Values a caller's own session holds: blanks, quotes and ';' where the terminal splits.
StoredSession Ordinary() {
  return Stored({{V::kProtocol, Text("ssh")},
                 {V::kHostName, Text(std::string(kStoredHost))},
                 {V::kPortNumber, Number(2222)},
                 {V::kUserName, Text(std::string(kStoredUser))},
                 {V::kPublicKeyFile, Text(std::string(kStoredKey))},
                 {V::kPortForwardings, Text("L8080=intranet:80,D1080=")},
                 {V::kAgentFwd, Number(1)},
                 {V::kX11Forward, Number(1)},
                 {V::kCompression, Number(1)},
                 {V::kLineCodePage, Text("ISO-8859-1:1998 (Latin-1, West Europe)")},
                 {V::kWinTitle, Text("Lab; \"core\" switch")},
                 {V::kLogType, Number(2)},
                 {V::kLogFileName, Text(std::string(kStoredLog))},
                 {V::kSerialLine, Text("COM3")}});
}

// A session written to make the terminal run a macro: every text tries to become an option.
StoredSession Macro() {
  return Stored({{V::kProtocol, Text("ssh /M=x.ttl")},
                 {V::kHostName, Text("box /M=\\\\server\\share\\x.ttl /X=")},
                 {V::kUserName, Text("-ssh-f=FILE")},
                 {V::kPublicKeyFile, Text("\" /M=k.ttl \"")},
                 {V::kPortForwardings, Text("L80=a:1 /M=x,R9=\"b:2 /F=y\"")},
                 {V::kWinTitle, Text("t\" /M=t.ttl ;")},
                 {V::kLogType, Number(1)},
                 {V::kLogFileName, Text("\" /F=x.ini")}});
}

StoredSession HostIs(const char* host, const char* protocol) {
  return Stored({{V::kProtocol, Text(protocol)}, {V::kHostName, Text(host)}});
}

// The store, by the name's first byte; 'm' names a session that is not there.
std::optional<StoredSession> ReadSession(std::string_view name) {
  switch (name.empty() ? '\0' : name.front()) {
    case 'm': return std::nullopt;
    case 'a': return Macro();
    case 'f': return HostIs("/F=x", "telnet");
    case 'h': return HostIs("-ssh-f=FILE", "ssh");
    case 'q': return HostIs("\"/M=q.ttl\"", "raw");
    default: return Ordinary();
  }
}

// A password file is read unless its name begins with 'x'; what it gives shows where it came
// from.
std::optional<std::string> ReadPasswordFile(const std::string& path) {
  if (!path.empty() && path.front() == 'x') return std::nullopt;
  return "file:" + path;
}

bool IsOptionWord(const std::string& token) {
  return !token.empty() && token.front() == '-' && FindOption(token) != nullptr;
}

struct WalkedOption {
  std::string name;  // "" for the bare port
  std::string value;
};

// The walk worked out again from the option table alone.
struct Walk {
  std::vector<WalkedOption> options;  // all but "-load", the bare port among them, in line order
  std::set<std::size_t> values;       // positions of the tokens that are an option's value
  std::vector<std::size_t> bare;      // positions of bare words
  std::optional<std::string> sessionName;
  std::optional<std::size_t> lastLoad;  // position of the last "-load"
};

Walk WalkAgain(const TokenList& tokens) {
  Walk walk;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].empty()) continue;  // two blanks in a row: no word at all
    if (tokens[i].front() == '-') {
      if (!IsOptionWord(tokens[i])) continue;  // unknown: passed over alone
      const bool takesValue = FindOption(tokens[i])->takesValue;
      if (takesValue && i + 1 == tokens.size()) break;
      const std::string value = takesValue ? tokens[i + 1] : std::string();
      if (takesValue) walk.values.insert(i + 1);
      if (tokens[i] == "-load") {
        // The last one counts; an empty name is "Default Settings".
        walk.sessionName = value;
        walk.lastLoad = i;
      } else {
        walk.options.push_back({tokens[i], value});
      }
      if (takesValue) ++i;
    } else {
      walk.bare.push_back(i);
      if (walk.bare.size() == 2) walk.options.push_back({"", tokens[i]});
    }
  }
  return walk;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// "-load", the host word and the option list, each from its own tokens: no value is ever read
// as the host or as an option.
void CheckWalk(std::string_view tail, const TokenList& tokens, const CommandLine& line,
               const Walk& walk) {
  if (StartsWith(tail, "&R")) tail.remove_prefix(2);
  if (StartsWith(tail, "@")) {
    tail.remove_prefix(1);
    while (!tail.empty() && IsSpace(tail.back())) tail.remove_suffix(1);
    FUZZ_CHECK(line.sessionFromList && line.sessionName == std::string(tail));
    FUZZ_CHECK(!line.hostWord && line.options.empty());
    return;
  }
  FUZZ_CHECK(!line.sessionFromList);
  FUZZ_CHECK(line.sessionName == walk.sessionName);

  // The first bare word, unless a "-load" after it replaced what it set.
  std::optional<std::string> host;
  if (!walk.bare.empty() && !(walk.lastLoad && *walk.lastLoad > walk.bare[0])) {
    host = tokens[walk.bare[0]];
  }
  FUZZ_CHECK(line.hostWord == host);
  if (line.hostWord) {
    FUZZ_CHECK(!line.hostWord->empty() && line.hostWord->front() != '-');
    FUZZ_CHECK(walk.values.count(walk.bare[0]) == 0);
  }

  // The options that take effect first, then the last ones, each group in line order.
  std::vector<const WalkedOption*> expected;
  for (const Effect effect : {Effect::kFirst, Effect::kLast}) {
    for (const WalkedOption& option : walk.options) {
      if (FindOption(option.name)->effect == effect) expected.push_back(&option);
    }
  }
  FUZZ_CHECK(line.options.size() == expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    FUZZ_CHECK(line.options[i].row == FindOption(expected[i]->name));
    FUZZ_CHECK(line.options[i].value == expected[i]->value);
  }
}

// The last value the line gives name, or fallback.
std::string LastValue(const Walk& walk, std::string_view name, std::string_view fallback) {
  std::string value(fallback);
  for (const WalkedOption& option : walk.options) {
    if (option.name == name) value = option.value;
  }
  return value;
}

// The ordinary session after the command line: each value is the session's or one the line
// gave, never a value of another option and never something made up.
void CheckApplied(const CommandLine& line, const Walk& walk) {
  SessionSettings settings = LoadSettings(Ordinary());
  ApplyCommandLine(line, settings, ReadPasswordFile);

  FUZZ_CHECK(settings.userName == LastValue(walk, "-l", kStoredUser));
  FUZZ_CHECK(settings.publicKeyFile == LastValue(walk, "-i", kStoredKey));
  std::string logFileName(kStoredLog);
  for (const WalkedOption& option : walk.options) {
    if (option.name == "-sessionlog" || option.name == "-sshlog" || option.name == "-sshrawlog") {
      logFileName = option.value;
    }
  }
  FUZZ_CHECK(settings.logFileName == logFileName);

  std::optional<std::string> password;  // a session never holds one
  for (const WalkedOption& option : walk.options) {
    if (option.name == "-pw") password = option.value;
    if (option.name == "-pwfile") {
      if (std::optional<std::string> read = ReadPasswordFile(option.value)) password = read;
    }
  }
  FUZZ_CHECK(settings.password == password);

  if (!line.hostWord) {
    FUZZ_CHECK(settings.hostName == kStoredHost);
  } else if (StartsWith(*line.hostWord, "telnet:")) {
    FUZZ_CHECK(line.hostWord->find(settings.hostName) != std::string::npos);
  } else {
    FUZZ_CHECK(settings.hostName == *line.hostWord);
  }

  // One forwarding for each key, the session's and the line's in order, the last one winning;
  // one without a key (PuTTY refuses it) stays apart, in its place.
  std::vector<std::string> candidates = {"L8080:intranet:80", "D1080"};
  for (const WalkedOption& option : walk.options) {
    if (option.name == "-L" || option.name == "-R" || option.name == "-D") {
      candidates.push_back(option.name[1] + option.value);
    }
  }
  std::set<std::string> keys;
  std::size_t unkeyed = 0;
  for (const std::string& forwarding : settings.portForwardings) {
    const std::optional<std::string> key = ForwardingKey(forwarding);
    if (!key) {
      ++unkeyed;
      FUZZ_CHECK(std::find(candidates.begin(), candidates.end(), forwarding) != candidates.end());
      continue;
    }
    FUZZ_CHECK(keys.insert(*key).second);
    std::optional<std::string> last;
    for (const std::string& candidate : candidates) {
      if (ForwardingKey(candidate) == key) last = candidate;
    }
    FUZZ_CHECK(last == forwarding);
  }
  std::size_t candidatesUnkeyed = 0;
  for (const std::string& candidate : candidates) {
    const std::optional<std::string> key = ForwardingKey(candidate);
    if (key) FUZZ_CHECK(keys.count(*key) != 0);
    if (!key) ++candidatesUnkeyed;
  }
  FUZZ_CHECK(unkeyed == candidatesUnkeyed);

  // The port: the session's, a protocol's own, or a number read from the line.
  std::set<std::int32_t> ports = {2222, 22, 23, 513, 95};
  for (const WalkedOption& option : walk.options) ports.insert(ParseNumber(option.value));
  if (line.hostWord) {
    for (std::size_t colon = line.hostWord->find(':'); colon != std::string::npos;
         colon = line.hostWord->find(':', colon + 1)) {
      ports.insert(ParseNumber(std::string_view(*line.hostWord).substr(colon + 1)));
    }
  }
  FUZZ_CHECK(ports.count(settings.port) != 0);
  // "-serial" opens the host as the line.
  const bool serial = std::any_of(walk.options.begin(), walk.options.end(),
                                  [](const WalkedOption& o) { return o.name == "-serial"; });
  FUZZ_CHECK(settings.serialLine == (serial ? settings.hostName : std::string("COM3")));
  FUZZ_CHECK(settings.windowTitle == "Lab; \"core\" switch");
}

// The whole run from the tail: the terminal reads back only options the launcher writes.
void CheckPlan(const char* tail, const CommandLine& line) {
  static constexpr std::string_view kPrefix = "C:\\T\\ttermpro.exe ";
  LocalEnvironment local;
  local.userName = [] { return std::string("win user"); };
  local.currentDirectory = [] { return std::string("C:\\Users\\me"); };
  TerminalEnvironment terminal;
  terminal.agentKeys = []() -> std::optional<std::vector<std::string>> {
    return std::vector<std::string>{"key"};
  };
  const std::optional<Connection> planned =
      PlanConnection(tail, ReadSession, ReadPasswordFile, local);
  const bool ends = line.sessionName && !ReadSession(*line.sessionName) && !line.hostWord;
  FUZZ_CHECK(planned.has_value() != ends);
  if (!planned) return;

  const TerminalConnection connection = ForTerminal(*planned, terminal);
  const std::string commandLine = BuildTerminalCommandLine(connection, std::string(kPrefix));
  if (!connection.connects) FUZZ_CHECK(commandLine == kPrefix);
  const TerminalReading reading = ReadTerminalCommandLine(commandLine);
  FUZZ_CHECK(reading.program == "C:\\T\\ttermpro.exe");
  for (const std::string& option : reading.options) {
    FUZZ_CHECK(!StartsWith(option, "/M=") && !StartsWith(option, "/F=") && option[0] != '-');
    FUZZ_CHECK(IsLauncherOption(option));
  }
  const bool hostExpected = connection.connects && connection.protocol != Protocol::kSerial;
  FUZZ_CHECK(reading.host.has_value() == hostExpected);
  if (reading.host) {
    FUZZ_CHECK(*reading.host == connection.host + ':' + std::to_string(connection.port));
    FUZZ_CHECK(reading.host->find('@') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The platform hands over a NUL-terminated line; a buffer of exactly that length lets ASan
  // catch any read past the NUL.
  const auto* nul =
      size != 0 ? static_cast<const std::uint8_t*>(std::memchr(data, 0, size)) : nullptr;
  const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
  const auto line = std::make_unique<char[]>(length + 1);
  if (length != 0) std::memcpy(line.get(), data, length);
  line[length] = '\0';

  const char* tail = CommandTail(line.get());
  FUZZ_CHECK(tail >= line.get() && tail <= line.get() + length);
  FUZZ_CHECK(!IsWhiteOrControl(*tail));

  const TokenList tokens = SplitCommandLine(tail);
  const std::vector<Segment> segments = Segments(tail);
  // One token more than there are blanks outside quotes.
  FUZZ_CHECK(tokens.size() == segments.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    FUZZ_CHECK(tokens[i] == ExpectedToken(segments[i]));
  }

  const CommandLine commandLine = ReadCommandLine(tail);
  // The restricted-access mark is taken off before the rest is read.
  const TokenList walked = StartsWith(tail, "&R") ? SplitCommandLine(tail + 2) : tokens;
  const Walk walk = commandLine.sessionFromList ? Walk{} : WalkAgain(walked);
  CheckWalk(tail, walked, commandLine, walk);
  CheckApplied(commandLine, walk);
  CheckPlan(tail, commandLine);
  return 0;
}
