#pragma once

// The command tail of a process command line: what follows the program name and the white
// space behind it. Never null; an empty or missing command line gives "".
const char* CommandTail(const char* commandLine);
