#include "launcher/run.h"

#include "cmdline/password_file.h"
#include "launch/process.h"
#include "launch/terminal_command.h"
#include "launcher/launch_plan.h"
#include "launcher/local_environment.h"
#include "registry/session.h"

int RunLauncher(const char* commandTail, int showState) {
  const std::optional<Connection> connection =
      PlanConnection(commandTail, ReadStoredSession, ReadPasswordFile, WindowsEnvironment());
  if (!connection) return 0;
  return LaunchTerminal(BuildTerminalCommandLine(*connection, TerminalCommandPrefix()), showState);
}
