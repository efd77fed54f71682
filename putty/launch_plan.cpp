#include "putty/launch_plan.h"

std::optional<SessionSettings> StartingSettings(const CommandLine& line, SessionReader read) {
  if (line.sessionName) {
    if (std::optional<StoredSession> stored = read(*line.sessionName)) {
      return LoadSettings(*stored);
    }
    // PuTTY goes on from its built-in defaults when a host follows; without one, the caller
    // named something that is not there, and no terminal should start with a guess.
    if (!line.hostWord) return std::nullopt;
    return SessionSettings{};
  }
  if (std::optional<StoredSession> stored = read("Default Settings")) return LoadSettings(*stored);
  return SessionSettings{};
}

std::optional<Connection> PlanConnection(const char* commandTail, SessionReader readSession,
                                         PasswordFileReader readPasswordFile,
                                         const LocalEnvironment& local) {
  const CommandLine line = ReadCommandLine(commandTail);
  if (!line.sessionName && !line.hostWord) return Connection{};
  std::optional<SessionSettings> settings = StartingSettings(line, readSession);
  if (!settings) return std::nullopt;
  ApplyCommandLine(line, *settings, readPasswordFile);
  return ResolveConnection(*settings, local);
}
