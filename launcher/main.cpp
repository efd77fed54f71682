#include <windows.h>

#include "base/command_tail.h"
#include "launcher/run.h"

// The tail comes from GetCommandLineA: the start-up code's own tail is wrong for program names
// with bytes of 0x80 and more. The result is the exit code: 1 started, 0 not. Nothing throws:
// the program is built without exceptions (see runtime.cpp).
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showState) {
  return RunLauncher(CommandTail(GetCommandLineA()), showState);
}
