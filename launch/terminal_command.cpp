#include "launch/terminal_command.h"

#include "cmdline/characters.h"

std::string TerminalPrefixFor(std::string_view modulePath) {
  // Stepped by characters: the second byte of a double-byte character may be 0x5C, and it is
  // no directory separator.
  const std::string path(modulePath);
  std::size_t directoryEnd = path.size();
  for (const char* p = path.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\') directoryEnd = static_cast<std::size_t>(p - path.c_str());
  }
  std::string program = path.substr(0, directoryEnd);
  program.append(kTerminalProgramTail.substr(0, kTerminalProgramTail.size() - 1));
  // Unquoted, a blank in the path would make the platform try "C:\Program.exe" and the like
  // first, and make the terminal read the path's pieces as host names.
  if (program.find(' ') != std::string::npos) program = '"' + program + '"';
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

std::string BuildTerminalCommandLine(LaunchRequest& request, std::string prefix) {
  QuoteForTerminal(request.userName);
  if (request.passwordGiven) QuoteForTerminal(request.password);
  std::string commandLine = std::move(prefix);
  // Without a host the terminal opens its own connection dialog; a password given there on
  // the command line would have nothing to log in to.
  if (request.hostName.empty()) return commandLine;
  // Host name and protocol go as the saved session stores them, unquoted.
  commandLine += request.hostName;
  commandLine += ':';
  commandLine += std::to_string(request.port);
  commandLine += " /";
  commandLine += request.protocol;
  commandLine += " /user=";
  commandLine += request.userName;
  if (request.passwordGiven) {
    // "/auth=password", not a bare "/auth": current terminals drop the bare form, and the
    // password from "-pw" asks for password authentication.
    commandLine += " /auth=password /passwd=";
    commandLine += request.password;
  }
  return commandLine;
}
