#include "putty/log_file.h"

#include "base/ascii.h"
#include "base/characters.h"

namespace {

struct FieldCode {
  char code;
  LogField field;
};
constexpr FieldCode kFieldCodes[] = {
    {'y', LogField::kYear}, {'m', LogField::kMonth}, {'d', LogField::kDay},
    {'t', LogField::kTime}, {'h', LogField::kHost},  {'p', LogField::kPort},
};

// The root of a folder: its drive (C:), or \\server\share for a network folder; a rooted
// name starts there.
std::string RootOf(std::string_view directory) {
  if (directory.substr(0, 2) != "\\\\") return std::string(directory.substr(0, 2));
  const std::string text(directory);
  int separators = 0;
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) {
    if (*p == '\\' && ++separators == 4) {
      return text.substr(0, static_cast<std::size_t>(p - text.c_str()));
    }
  }
  return text;
}

// A name that does not depend on the current folder: one on a drive, also one relative to
// that drive's own current folder ("D:x.log"), or on a network share.
bool IsOnADrive(std::string_view path) {
  const bool letter = !path.empty() && AsciiLower(path[0]) >= 'a' && AsciiLower(path[0]) <= 'z';
  return (letter && path.size() >= 2 && path[1] == ':') || path.substr(0, 2) == "\\\\";
}

// What Windows forbids in a file name, as PuTTY writes it where an '&' brings it in.
char Sanitised(char c) {
  return std::string_view("<>:\"/\\|?*").find(c) == std::string_view::npos ? c : '.';
}

void AppendText(std::vector<LogNamePart>& parts, std::string_view text) {
  if (text.empty()) return;
  if (parts.empty() || parts.back().field != LogField::kText) parts.push_back({});
  parts.back().text.append(text);
}

}  // namespace

std::vector<LogNamePart> ReadLogFileName(std::string_view pattern,
                                         std::string_view currentDirectory,
                                         std::string_view host) {
  std::vector<LogNamePart> parts;
  std::string cleanHost;
  for (const char c : host) cleanHost += Sanitised(c);
  if (!IsOnADrive(pattern)) {
    if (!pattern.empty() && (pattern[0] == '\\' || pattern[0] == '/')) {
      AppendText(parts, RootOf(currentDirectory));
    } else {
      std::string folder(currentDirectory);
      // A double-byte character's trail byte may be 0x5C: only a whole backslash ends it.
      const char* last = PrevChar(folder.c_str(), folder.c_str() + folder.size());
      if (!folder.empty() && std::string_view(last) != "\\") folder += '\\';
      AppendText(parts, folder);
    }
  }
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '&') {
      AppendText(parts, pattern.substr(i, 1));
      continue;
    }
    if (i + 1 == pattern.size()) break;  // PuTTY drops a lone '&' at the very end
    const char code = pattern[++i];
    bool isField = false;
    for (const FieldCode& row : kFieldCodes) {
      if (row.code == AsciiLower(code)) {
        if (row.field == LogField::kHost && cleanHost != host) {
          AppendText(parts, cleanHost);
        } else {
          parts.push_back({row.field, {}});
        }
        isField = true;
      }
    }
    if (isField) continue;
    AppendText(parts, "&");
    if (code != '&') AppendText(parts, std::string(1, Sanitised(code)));
  }
  return parts;
}
