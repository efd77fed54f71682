#include "base/tokenizer.h"

#include "base/characters.h"

namespace {

std::string MakeToken(const char* start, const char* end) {
  if (*start == '"') ++start;
  if (start >= end) return {};
  // The last character goes whenever it is a quote, even an escaped one or one that closes
  // nothing: callers have always seen tokens cut this way.
  const char* last = PrevChar(start, end);
  if (*last == '"') end = last;
  return std::string(start, end);
}

}  // namespace

TokenList SplitCommandLine(const char* commandTail) {
  TokenList tokens;
  const char* tokenStart = commandTail;
  bool escaped = false;
  bool inQuotes = false;
  for (const char* cursor = commandTail; *cursor != '\0'; cursor = NextChar(cursor)) {
    // A backslash only keeps a quote right after it from switching, and stays in the token:
    // passwords and paths with backslashes arrive as they were typed.
    if (*cursor == '\\') {
      escaped = !escaped;
      continue;
    }
    if (!escaped && *cursor == '"') inQuotes = !inQuotes;
    if (!inQuotes && *cursor == ' ') {
      tokens.push_back(MakeToken(tokenStart, cursor));
      tokenStart = cursor + 1;
    }
    escaped = false;
  }
  const char* end = tokenStart;
  while (*end != '\0') ++end;
  tokens.push_back(MakeToken(tokenStart, end));
  return tokens;
}
