#pragma once

// The message box and the window look-up, each with USER32 loaded for that call alone: a run
// that starts the terminal and looks for no window never loads it, and starts sooner.

// MessageBoxA(nullptr, text, caption, flags); 0 when USER32 cannot be loaded.
int ShowMessageBox(const char* text, const char* caption, unsigned flags);

// Whether FindWindowA(className, windowName) finds a window; false when USER32 cannot be loaded.
bool WindowExists(const char* className, const char* windowName);
