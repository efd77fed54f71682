#pragma once

// How the terminal reads its own command line, program path first:
//  - words end at a blank or a tab outside double quotes;
//  - a '"' switches quoting and may stand anywhere in a word; inside quotes '""' is one '"',
//    outside quotes '""' gives nothing; an unclosed quote runs to the end of the line;
//  - a backslash is an ordinary character;
//  - a ';' outside quotes ends the whole command line;
//  - a word keeps at most kTerminalReadWordBytes bytes;
//  - quotes go before a word is looked at: a word beginning with '/' is the terminal's option,
//    one beginning with '-' its SSH plug-in's, and any other word is the host (a later one
//    replacing an earlier).
// Tests read the launcher's output back with it, as the terminal would.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTerminalReadWordBytes = 511;

// Every word of commandLine after its quotes are gone, the program path first.
inline std::vector<std::string> ReadTerminalArguments(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string current;
  bool inQuotes = false;
  bool inWord = false;
  auto finish = [&] {
    if (inWord && !current.empty()) {
      if (current.size() > kTerminalReadWordBytes) current.resize(kTerminalReadWordBytes);
      words.push_back(current);
    }
    current.clear();
    inWord = false;
  };
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '"') {
      if (inQuotes && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
      inWord = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      finish();
    } else if (!inQuotes && c == ';') {
      break;
    } else {
      current += c;
      inWord = true;
    }
  }
  finish();
  return words;
}

struct TerminalReading {
  std::string program;
  std::optional<std::string> host;   // the last word that is no option
  std::vector<std::string> options;  // every word beginning with '/' or '-', in order
};

inline TerminalReading ReadTerminalCommandLine(std::string_view commandLine) {
  TerminalReading reading;
  const std::vector<std::string> words = ReadTerminalArguments(commandLine);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == 0) {
      reading.program = words[i];
    } else if (words[i][0] == '/' || words[i][0] == '-') {
      reading.options.push_back(words[i]);
    } else {
      reading.host = words[i];
    }
  }
  return reading;
}

// The value of the first argument that begins with name ("/user=", "/passwd="), if any.
inline std::optional<std::string> FindTerminalOption(const std::vector<std::string>& arguments,
                                                     std::string_view name) {
  for (const std::string& argument : arguments) {
    if (argument.compare(0, name.size(), name) == 0) return argument.substr(name.size());
  }
  return std::nullopt;
}
