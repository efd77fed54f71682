/*
 * Steps through strings by code page 932's lead-byte rule, which serves as the lead-byte test
 * outside Windows.
 */
#include "base/characters.h"

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

#ifndef _WIN32
bool IsLeadByte(unsigned char byte) { return IsCp932LeadByte(byte); }
#endif

const char* NextChar(const char* p) {
  if (*p == '\0') return p;
  if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') return p + 2;
  return p + 1;
}

const char* PrevChar(const char* start, const char* p) {
  const char* previous = start;
  // Walks forward from start, because a single byte does not show where its character begins.
  for (const char* q = start; q < p;) {
    previous = q;
    const char* next = NextChar(q);
    if (next == q) break;
    q = next;
  }
  return previous;
}
