#pragma once

// One launch, from the command tail to the start of the terminal. 1 when the terminal was
// started; 0 when the named saved session cannot be opened or the terminal cannot be started.
int RunLauncher(const char* commandTail, int showState);
