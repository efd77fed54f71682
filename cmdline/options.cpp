#include "cmdline/options.h"

void ScanOptions(const TokenList& tokens, LaunchRequest& request) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i + 1 == tokens.size()) break;  // an option as the last token has no value
    if (tokens[i] == "-pw") {
      request.password = tokens[++i];
      request.passwordGiven = true;
    } else if (tokens[i] == "-load") {
      request.sessionName = EscapeSessionName(tokens[++i]);
    }
  }
}

std::string EscapeSessionName(std::string_view name) { return ReplaceAll(name, " ", "%20"); }

std::string ReplaceAll(std::string_view source, std::string_view search,
                       std::string_view replacement) {
  // Built by appending, so that a long run of matches costs linear time rather than the
  // quadratic time of replacing in place.
  std::string result;
  result.reserve(source.size());
  std::size_t from = 0;
  for (std::size_t found; (found = source.find(search, from)) != std::string_view::npos;
       from = found + search.size()) {
    result.append(source, from, found - from);
    result.append(replacement);
  }
  result.append(source, from);
  return result;
}
