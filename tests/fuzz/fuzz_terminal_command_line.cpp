// The terminal's command line built from a request, read back the way the terminal reads it.
//
// Input: protocol, host, user name, password and module path, each ended by a 0x00 byte, then
// one flag byte (bit 0: password given; bit 1: prefix from the module path rather than the
// field as it is) and four bytes of port, little-endian. Missing pieces are empty or zero. A
// field never holds a NUL: a command line cannot carry one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launch/terminal_command.h"
#include "launcher/launch_request.h"
#include "tests/fuzz/check.h"
#include "tests/support/terminal_reader.h"

namespace {

constexpr std::size_t kFields = 5;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Host and protocol go on unquoted, so only values without the terminal's separators and
// quote read back as one argument.
bool ReadsBackUnquoted(std::string_view value) {
  return value.find_first_of(" \t;\"") == std::string_view::npos;
}

// Where the module's directory ends: at its last backslash that is a character of its own,
// not the second byte of a double-byte one (code page 932), or at its end when it has none.
std::size_t DirectoryEnd(std::string_view path) {
  std::size_t end = path.size();
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (path[i] == '\\') {
      end = i;
    } else if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
      ++i;
    }
  }
  return end;
}

// The prefix is the module's directory, the separator and the terminal's file name, in
// quotes exactly when it holds a blank.
void CheckPrefix(std::string_view modulePath, std::string_view prefix) {
  constexpr std::string_view program =
      kTerminalProgramTail.substr(0, kTerminalProgramTail.size() - 1);
  FUZZ_CHECK(!prefix.empty() && prefix.back() == ' ');
  std::string_view path = prefix.substr(0, prefix.size() - 1);
  const bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
  if (quoted) path = path.substr(1, path.size() - 2);
  FUZZ_CHECK(quoted == (path.find(' ') != std::string_view::npos));
  FUZZ_CHECK(EndsWith(path, program));
  const std::string_view directory = path.substr(0, path.size() - program.size());
  FUZZ_CHECK(directory == modulePath.substr(0, DirectoryEnd(modulePath)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (fields.size() < kFields) {
    const std::size_t end = input.find('\0', at);
    if (end == std::string_view::npos) {
      fields.emplace_back(input.substr(at));
      at = input.size();
      break;
    }
    fields.emplace_back(input.substr(at, end - at));
    at = end + 1;
  }
  fields.resize(kFields);
  std::uint8_t trailer[5] = {};
  for (std::size_t i = 0; i < sizeof trailer && at + i < input.size(); ++i) {
    trailer[i] = static_cast<std::uint8_t>(input[at + i]);
  }

  LaunchRequest request;
  request.protocol = fields[0];
  request.hostName = fields[1];
  request.userName = fields[2];
  request.password = fields[3];
  const std::string& modulePath = fields[4];
  request.passwordGiven = (trailer[0] & 1) != 0;
  request.port = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(trailer[1]) | static_cast<std::uint32_t>(trailer[2]) << 8 |
      static_cast<std::uint32_t>(trailer[3]) << 16 | static_cast<std::uint32_t>(trailer[4]) << 24);

  std::string prefix = modulePath;
  if ((trailer[0] & 2) != 0) {
    prefix = TerminalPrefixFor(modulePath);
    CheckPrefix(modulePath, prefix);
  }

  const LaunchRequest original = request;
  const std::string commandLine = BuildTerminalCommandLine(request, prefix);
  FUZZ_CHECK(commandLine.compare(0, prefix.size(), prefix) == 0);

  // The request keeps the user name, and a given password, in the form they went on the line.
  const std::vector<std::string> expectedUser = {"/user=" + original.userName};
  FUZZ_CHECK(ReadTerminalArguments("/user=" + request.userName) == expectedUser);
  if (original.passwordGiven) {
    const std::vector<std::string> expectedPassword = {"/passwd=" + original.password};
    FUZZ_CHECK(ReadTerminalArguments("/passwd=" + request.password) == expectedPassword);
  } else {
    FUZZ_CHECK(request.password == original.password);
  }
  FUZZ_CHECK(request.hostName == original.hostName && request.protocol == original.protocol &&
             request.port == original.port && request.passwordGiven == original.passwordGiven);

  if (original.hostName.empty()) {
    FUZZ_CHECK(commandLine == prefix);
    return 0;
  }
  std::string expectedText = original.hostName + ':' + std::to_string(original.port) + " /" +
                             original.protocol + " /user=" + request.userName;
  if (original.passwordGiven) expectedText += " /auth=password /passwd=" + request.password;
  FUZZ_CHECK(std::string_view(commandLine).substr(prefix.size()) == expectedText);

  if (!ReadsBackUnquoted(original.hostName) || !ReadsBackUnquoted(original.protocol)) return 0;
  std::vector<std::string> expected = {original.hostName + ':' + std::to_string(original.port),
                                       '/' + original.protocol, "/user=" + original.userName};
  if (original.passwordGiven) {
    expected.push_back("/auth=password");
    expected.push_back("/passwd=" + original.password);
  }
  FUZZ_CHECK(ReadTerminalArguments(std::string_view(commandLine).substr(prefix.size())) ==
             expected);
  return 0;
}
