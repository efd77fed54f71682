#pragma once

// Character stepping in the process's ANSI code page, by its lead-byte rule. The Windows build
// asks KERNEL32 which bytes lead (IsDBCSLeadByte), so that no run loads USER32 for CharNextA;
// the host build follows code page 932's rule itself, so the pure code can be tested, fuzzed
// and measured natively.

// True for the bytes that open a double-byte character in code page 932.
bool IsCp932LeadByte(unsigned char byte);

// True for the bytes that open a double-byte character in the process's ANSI code page.
bool IsLeadByte(unsigned char byte);

// The next character after p; p itself when p points at the terminating NUL. A lead byte
// directly before the NUL is a character of one byte. As CharNextA steps.
const char* NextChar(const char* p);

// The character before p, counted from start; start when p is start. As CharPrevA steps.
const char* PrevChar(const char* start, const char* p);
