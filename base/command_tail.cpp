#include "base/command_tail.h"

#include "base/characters.h"

namespace {

bool IsWhiteOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x20;
}

}  // namespace

// Formed here rather than taken from the start-up code, which compares bytes as signed chars
// and so cuts a program name that holds bytes of 0x80 or more in the wrong place.
const char* CommandTail(const char* commandLine) {
  if (commandLine == nullptr) return "";
  const char* p = commandLine;
  bool inQuotes = false;
  while (*p != '\0' && (inQuotes || !IsWhiteOrControl(*p))) {
    if (*p == '"') inQuotes = !inQuotes;
    p = NextChar(p);
  }
  while (IsWhiteOrControl(*p)) ++p;
  return p;
}
