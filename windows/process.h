#pragma once

#include <string>

inline constexpr const char* kLaunchFailedCaption =
    "PuTTY command line interface proxy for TeraTerm";

// Code page 932 bytes of two Japanese lines joined by a line feed: running TeraTerm failed;
// put this program in the same folder as TeraTerm's executable. Split literals keep a hex
// escape from swallowing a following letter.
inline constexpr const char* kLaunchFailedMessage =
    "TeraTerm\x82\xCC\x8E\xC0\x8Ds\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xBD\x82\xE6\x81" "B"
    "\n"
    "TeraTerm\x82\xCC\x8E\xC0\x8Ds\x83t\x83@\x83" "C\x83\x8B\x82\xC6\x93\xAF\x82\xB6\x83t\x83H"
    "\x83\x8B\x83_\x82\xC9\x93\xFC\x82\xEA\x82\xC4\x82\xCB\x81" "B";

// The terminal's program, as it is started: the launcher's directory and the terminal's
// program name.
std::string TerminalProgram();

// The launcher's directory and the terminal's program name: the head of every terminal
// command line.
std::string TerminalCommandPrefix();

// Starts the terminal from commandLine with the given show state and does not wait for it.
// 1 when the process was created; otherwise shows the failure message and gives 0.
int LaunchTerminal(std::string commandLine, int showState);
