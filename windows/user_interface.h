#pragma once

// The message box, with USER32 loaded for that call alone: a run that starts the terminal and
// asks no agent never loads it, and starts sooner.

// MessageBoxA(nullptr, text, caption, flags); 0 when USER32 cannot be loaded.
int ShowMessageBox(const char* text, const char* caption, unsigned flags);
