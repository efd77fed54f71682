#include "launcher/run.h"

#include "cmdline/options.h"
#include "cmdline/tokenizer.h"
#include "launch/process.h"
#include "launch/terminal_command.h"
#include "launcher/launch_request.h"
#include "registry/session.h"

int RunLauncher(const char* commandTail, int showState) {
  const TokenList tokens = SplitCommandLine(commandTail);
  LaunchRequest request;
  ScanOptions(tokens, request);
  // A session that cannot be opened ends the run silently: the caller named something that
  // is not there, and no terminal should start with a guess.
  if (!request.sessionName.empty() && !ReadSessionSettings(request.sessionName, request)) {
    return 0;
  }
  return LaunchTerminal(BuildTerminalCommandLine(request, TerminalCommandPrefix()), showState);
}
