#pragma once

#include "session/connection.h"

// Readers of the Windows user's name, of whether Pageant's window is there, of the current
// folder, the code pages and key files. Nothing is read until the run asks.
LocalEnvironment WindowsEnvironment();
