/*
 * Tells lead bytes of double-byte characters by the ANSI code page.
 */
#include "base/characters.h"

#include <windows.h>

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }
