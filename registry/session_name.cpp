/*
 * Turns a session name into the registry key names that may hold it. EscapeSessionName gives the
 * fully escaped key name; SessionKeyNames puts that name first, then, when it differs, a form with
 * only blanks escaped, which it builds with ReplaceAll.
 */
#include "registry/session_name.h"

#include "session/ascii.h"

std::string EscapeSessionName(std::string_view name) {
  // An empty name stands for the default session's key.
  if (name.empty()) name = "Default Settings";
  std::string escaped;
  escaped.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // Escaped: blanks and controls, non-ASCII bytes, '\', '*', '?', '%', and a leading '.'. For
    // example, ".a b" becomes "%2Ea%20b".
    if (byte <= ' ' || byte > '~' || byte == '\\' || byte == '*' || byte == '?' || byte == '%' ||
        (byte == '.' && i == 0)) {
      AppendPercentHex(escaped, byte);
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

std::vector<std::string> SessionKeyNames(std::string_view name) {
  std::vector<std::string> names = {EscapeSessionName(name)};
  std::string blanksOnly = ReplaceAll(name, " ", "%20");
  // A backslash would split the name into nested subkeys, so that form is left out.
  if (!blanksOnly.empty() && blanksOnly != names.front() &&
      blanksOnly.find('\\') == std::string::npos) {
    names.push_back(std::move(blanksOnly));
  }
  return names;
}

std::string ReplaceAll(std::string_view source, std::string_view search,
                       std::string_view replacement) {
  // Built by appending, so that a long run of matches costs linear time rather than the
  // quadratic time of replacing in place.
  std::string result;
  result.reserve(source.size());
  std::size_t from = 0;
  // For example, ReplaceAll("a b", " ", "%20") copies "a", appends "%20", then appends the rest,
  // "b".
  for (std::size_t found; (found = source.find(search, from)) != std::string_view::npos;
       from = found + search.size()) {
    result.append(source, from, found - from);
    result.append(replacement);
  }
  result.append(source, from);
  return result;
}
