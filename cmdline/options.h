#pragma once

#include <string>
#include <string_view>

#include "cmdline/tokenizer.h"
#include "launcher/launch_request.h"

// Picks "-pw" and "-load" with their values out of the tokens; every other token is passed
// over. Sets password, passwordGiven and sessionName of the request.
void ScanOptions(const TokenList& tokens, LaunchRequest& request);

// The session name as the saved-session store names its key: every blank becomes "%20".
std::string EscapeSessionName(std::string_view name);

// A copy of source with each occurrence of search, found left to right, replaced. search is
// never empty.
std::string ReplaceAll(std::string_view source, std::string_view search,
                       std::string_view replacement);
