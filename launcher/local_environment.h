#pragma once

#include "session/connection.h"

// The Windows user's name, whether Pageant's window is there, and the current folder.
LocalEnvironment ReadLocalEnvironment();
