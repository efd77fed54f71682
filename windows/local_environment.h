#pragma once

#include "putty/connection.h"
#include "teraterm/terminal_connection.h"

// Readers of the Windows user's name, of the current folder, the code pages and key files, as
// PuTTY would ask them. Nothing is read until the run asks.
LocalEnvironment WindowsEnvironment();

// The readers of the keys that the agents the terminal asks hold, and of the terminal's
// version, for its own log-in.
TerminalEnvironment WindowsTerminalEnvironment();
