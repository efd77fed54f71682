#pragma once

// How the terminal reads its own command line: a blank, a tab or a ';' outside double quotes
// ends an argument, a '"' switches in and out of quotes, and '""' inside quotes is one literal
// '"'. Tests read the launcher's output back with it, as the terminal would.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> ReadTerminalArguments(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false;
  bool any = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '"') {
      if (inQuotes && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
      any = true;
    } else if (!inQuotes && (c == ' ' || c == '\t' || c == ';')) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// The value of the first argument that begins with name ("/user=", "/passwd="), if any.
inline std::optional<std::string> FindTerminalOption(const std::vector<std::string>& arguments,
                                                     std::string_view name) {
  for (const std::string& argument : arguments) {
    if (argument.compare(0, name.size(), name) == 0) return argument.substr(name.size());
  }
  return std::nullopt;
}
