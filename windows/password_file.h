#pragma once

#include <optional>
#include <string>

// "-pwfile FILE": FILE's first line. FILE may be a named pipe that its writer fills once; it is
// opened once and read to its first line end or its end, for at most kPasswordFileWaitMs.
// nullopt when it cannot be read so. Reads only.
std::optional<std::string> ReadPasswordFile(const std::string& path);
