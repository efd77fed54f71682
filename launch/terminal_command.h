#pragma once

#include <string>
#include <string_view>

#include "launcher/launch_request.h"

// File name of the terminal and the blank that ends the program path on its command line.
inline constexpr std::string_view kTerminalProgramTail = "\\ttermpro.exe ";

// The head of the terminal's command line for a launcher at modulePath: the launcher's
// directory and kTerminalProgramTail, the program path in double quotes when it holds a blank.
std::string TerminalPrefixFor(std::string_view modulePath);

// value as one argument that the terminal reads back unchanged: enclosed in double quotes, with
// every quote inside doubled, when it holds a blank, a tab, a ';' or a '"'; otherwise as it is.
void QuoteForTerminal(std::string& value);

// The terminal's whole command line: prefix, then host:port, protocol, user name and, with
// "-pw", the password. Leaves userName (and the password when given) quoted in the request.
std::string BuildTerminalCommandLine(LaunchRequest& request, std::string prefix);
