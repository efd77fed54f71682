#pragma once

#include <string>
#include <string_view>

#include "teraterm/terminal_connection.h"

// File name of the terminal and the blank that ends the program path on its command line.
inline constexpr std::string_view kTerminalProgramTail = "\\ttermpro.exe ";

// The terminal cuts a longer word, and a longer user name or password.
inline constexpr std::size_t kTerminalWordBytes = 511;
inline constexpr std::size_t kTerminalLogInBytes = 259;

// The terminal's program beside a launcher at modulePath: the launcher's directory and the
// terminal's file name.
std::string TerminalProgramFor(std::string_view modulePath);

// The head of the terminal's command line for a launcher at modulePath: the launcher's
// directory and kTerminalProgramTail, the program path in double quotes when it holds a blank or a ';'.
std::string TerminalPrefixFor(std::string_view modulePath);

// value as one argument that the terminal reads back unchanged: enclosed in double quotes, with
// every quote inside doubled, when it holds a blank, a tab, a ';' or a '"'; otherwise as it is.
void QuoteForTerminal(std::string& value);

// The terminal's whole command line for connection: the prefix alone when it does not connect,
// otherwise the options of its protocol. Every value is quoted or checked, so that the
// terminal reads back exactly the options written here; a value the terminal would cut is
// left out with the options that need it.
std::string BuildTerminalCommandLine(const TerminalConnection& connection, std::string prefix);
