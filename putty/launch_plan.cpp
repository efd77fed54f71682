#include "putty/launch_plan.h"

namespace {

constexpr std::string_view kDefaultSettings = "Default Settings";

}  // namespace

std::optional<SessionSettings> StartingSettings(const CommandLine& line, SessionReader read) {
  // Without a name, or with an empty one ("-load" and two quotes), PuTTY loads "Default
  // Settings": its built-in defaults when that is not stored.
  const bool named = line.sessionName && !line.sessionName->empty();
  if (std::optional<StoredSession> stored = read(named ? *line.sessionName : kDefaultSettings)) {
    return LoadSettings(*stored);
  }
  // PuTTY goes on from its built-in defaults when a host follows; without one, the caller
  // named something that is not there, and no terminal should start with a guess.
  if (named && !line.hostWord) return std::nullopt;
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
