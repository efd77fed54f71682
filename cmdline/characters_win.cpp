/*
 * Leaves character stepping to Windows' CharNextA and CharPrevA.
 */
#include "cmdline/characters.h"

#include <windows.h>

const char* NextChar(const char* p) { return CharNextA(p); }

const char* PrevChar(const char* start, const char* p) { return CharPrevA(start, p); }
