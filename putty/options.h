#pragma once

// PuTTY's command line, read by PuTTY's rules: a table of its options, each taking a value or
// not and taking effect where it stands, after the whole line, or after that again.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/tokenizer.h"
#include "putty/settings.h"

// Reads a "-pwfile" file: its first line without the line end, or nullopt when it cannot be
// read. Tests pass their own.
using PasswordFileReader = std::optional<std::string> (*)(const std::string& path);

enum class Effect : std::uint8_t {
  kWhereItStands,  // "-load"
  kFirst,          // after the whole line: the protocol and most options
  kLast,           // after those: "-P", the bare port, "-pw", "-pwfile", "-4"/"-6", "-sercfg"
  kNone,           // read with its value and passed over
};

struct OptionRow {
  std::string_view name;
  bool takesValue;
  Effect effect;
  void (*apply)(SessionSettings& settings, const std::string& value, PasswordFileReader read);
};

// The options of PuTTY's command line; "" is the row of the bare port word.
std::span<const OptionRow> OptionTable();

// The row named name exactly (letter case included), or null.
const OptionRow* FindOption(std::string_view name);

struct AppliedOption {
  const OptionRow* row;
  std::string value;
};

// What a command line asks for, before any saved session is read.
struct CommandLine {
  // The session named by the last "-load" ("" for "Default Settings"), or by "@NAME";
  // nullopt for none.
  std::optional<std::string> sessionName;
  bool sessionFromList = false;  // "@NAME" or "&R@NAME": the whole tail names the session
  // The first bare word, when no "-load" after it replaces what it set.
  std::optional<std::string> hostWord;
  // Options in their order of effect: kFirst ones, then kLast ones, each in line order.
  std::vector<AppliedOption> options;
};

// The command line of a whole tail: "@NAME" and "&R@NAME" as PuTTY's own menus send them,
// otherwise the option walk over the tail's tokens.
CommandLine ReadCommandLine(const char* commandTail);

// The option walk over tokens. The token after an option that takes a value is its value,
// whatever it looks like; an unknown token beginning with '-' is passed over alone.
CommandLine WalkOptions(const TokenList& tokens);

// The host word where it stands, then every option in its order of effect.
void ApplyCommandLine(const CommandLine& line, SessionSettings& settings,
                      PasswordFileReader readPasswordFile);

// A host word's effect: "telnet://host:port/" also sets telnet and the port.
void ApplyHostWord(SessionSettings& settings, std::string_view word);

// PuTTY's number reading (atoi): blanks, a sign, digits; anything else ends it; 0 for none.
std::int32_t ParseNumber(std::string_view text);

// "-sercfg": a comma list of speed, data bits, stop bits, parity (n o e m s) and flow control
// (N X R D).
void ApplySerialConfig(SessionSettings& settings, std::string_view list);
