#pragma once

// One run of hostkeys.exe: PuTTY's cache read, TeraTerm's known-hosts file merged and
// replaced where there is something new, and, unless quiet, the message box. The result is the
// exit code (see ExitCode).
int RunHostKeys(bool quiet);
