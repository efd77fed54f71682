#pragma once

// From the command tail to the connection, with the registry and the password file reached
// through the readers given, so that the whole decision is bytes in, bytes out.

#include <optional>
#include <string_view>

#include "putty/options.h"
#include "putty/connection.h"
#include "putty/settings.h"

// The saved session named name (unescaped), or nullopt when the store does not hold it.
using SessionReader = std::optional<StoredSession> (*)(std::string_view name);

// The session a command line starts from, as PuTTY loads it: the one "-load" or "@NAME" names,
// or with a host word alone "Default Settings" (built-in defaults when it is missing). nullopt
// when the named session is not there and no host word follows to go to instead.
std::optional<SessionSettings> StartingSettings(const CommandLine& line, SessionReader read);

// The connection for a whole command tail; nullopt when the run ends silently. Neither a
// session nor a host gives a connection to nowhere: the terminal then asks.
std::optional<Connection> PlanConnection(const char* commandTail, SessionReader readSession,
                                         PasswordFileReader readPasswordFile,
                                         const LocalEnvironment& local);
