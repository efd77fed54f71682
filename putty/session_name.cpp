#include "putty/session_name.h"

#include "base/ascii.h"
#include "base/characters.h"

namespace {

// Stepped by characters: the second byte of a double-byte character such as 0x95 0x5C is no
// backslash, and the registry does not read it as one.
bool HoldsBackslash(const std::string& text) {
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\') return true;
  }
  return false;
}

}  // namespace

std::string EscapeSessionName(std::string_view name) {
  if (name.empty()) name = "Default Settings";
  std::string escaped;
  escaped.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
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
  if (!blanksOnly.empty() && blanksOnly != names.front() && !HoldsBackslash(blanksOnly)) {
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
  for (std::size_t found; (found = source.find(search, from)) != std::string_view::npos;
       from = found + search.size()) {
    result.append(source, from, found - from);
    result.append(replacement);
  }
  result.append(source, from);
  return result;
}
