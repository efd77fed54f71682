#include <windows.h>

#include <string>

#include "base/tokenizer.h"
#include "hostkeys/run.h"
#include "base/command_tail.h"

// The tail comes from GetCommandLineA, as the launcher's does: the start-up code's own tail is
// wrong for program names with bytes of 0x80 and more. Other words than -quiet are passed
// over. Nothing throws: the program is built without exceptions.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  bool quiet = false;
  for (const std::string& token : SplitCommandLine(CommandTail(GetCommandLineA()))) {
    quiet = quiet || token == "-quiet";
  }
  return RunHostKeys(quiet);
}
