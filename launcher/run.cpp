#include "launcher/run.h"

#include "putty/launch_plan.h"
#include "teraterm/command_line.h"
#include "windows/local_environment.h"
#include "windows/password_file.h"
#include "windows/process.h"
#include "windows/session_store.h"

// PuTTY's side works out the connection from the tail, the saved session and the machine;
// TeraTerm's side then turns that description into the terminal's command line.
int RunLauncher(const char* commandTail, int showState) {
  const std::optional<Connection> connection =
      PlanConnection(commandTail, ReadStoredSession, ReadPasswordFile, WindowsEnvironment());
  if (!connection) return 0;
  const TerminalConnection terminal = ForTerminal(*connection, WindowsTerminalEnvironment());
  return LaunchTerminal(BuildTerminalCommandLine(terminal, TerminalCommandPrefix()), showState);
}
