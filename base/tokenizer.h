#pragma once

#include <string>
#include <vector>

// The argument tokens of a command tail, in order; never empty.
using TokenList = std::vector<std::string>;

// Splits a command tail at every blank that stands outside double quotes. Only the blank
// separates (a tab does not), backslashes stay in the tokens and only keep a quote after them
// from switching, and one quote at each end of a token is dropped.
TokenList SplitCommandLine(const char* commandTail);
