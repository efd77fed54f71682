#include "launcher/run.h"

#include "cmdline/options.h"
#include "cmdline/password_file.h"
#include "launch/process.h"
#include "launch/terminal_command.h"
#include "launcher/local_environment.h"
#include "registry/session.h"
#include "session/connection.h"

namespace {

// The session the command line starts from, as PuTTY loads it; nullopt when it names one that
// is not there and gives no host to go to instead.
std::optional<SessionSettings> StartingSettings(const CommandLine& line) {
  if (line.sessionName) {
    if (std::optional<StoredSession> stored = ReadStoredSession(*line.sessionName)) {
      return LoadSettings(*stored);
    }
    // PuTTY goes on from its built-in defaults when a host follows; without one, the caller
    // named something that is not there, and no terminal should start with a guess.
    if (!line.hostWord) return std::nullopt;
    return SessionSettings{};
  }
  // A host alone starts from the saved defaults, as in PuTTY.
  if (std::optional<StoredSession> stored = ReadStoredSession("Default Settings")) {
    return LoadSettings(*stored);
  }
  return SessionSettings{};
}

}  // namespace

int RunLauncher(const char* commandTail, int showState) {
  const CommandLine line = ReadCommandLine(commandTail);
  // Neither a session nor a host: the terminal asks where to go.
  if (!line.sessionName && !line.hostWord) {
    return LaunchTerminal(TerminalCommandPrefix(), showState);
  }
  std::optional<SessionSettings> settings = StartingSettings(line);
  if (!settings) return 0;
  ApplyCommandLine(line, *settings, ReadPasswordFile);
  const Connection connection = ResolveConnection(*settings, ReadLocalEnvironment());
  return LaunchTerminal(BuildTerminalCommandLine(connection, TerminalCommandPrefix()), showState);
}
