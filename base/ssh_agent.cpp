#include "base/ssh_agent.h"

#include <cstdint>
#include <optional>

#include "base/ascii.h"
#include "base/wire.h"

namespace {

constexpr char kRequestIdentities = 11;
constexpr std::uint8_t kIdentitiesAnswer = 12;

}  // namespace

std::string AgentKeysRequest() {
  std::string request;
  AppendSshString(request, std::string_view(&kRequestIdentities, 1));
  return request;
}

std::vector<std::string> ReadAgentKeys(std::string_view answer) {
  WireReader framing(answer);
  const std::optional<std::string_view> message = framing.String();
  if (!message) return {};
  WireReader reader(*message);
  if (reader.Byte() != kIdentitiesAnswer) return {};
  const std::optional<std::uint32_t> count = reader.Uint32();
  if (!count) return {};
  // Nothing is set aside for the count that the agent states: a count that the keys listed
  // do not bear out runs out of bytes, and keys only take room as they are read.
  std::vector<std::string> keys;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::string_view> blob = reader.String();
    if (!blob || !reader.String()) return {};
    keys.emplace_back(*blob);
  }
  // Bytes after the last key, within the message, are passed over, as PuTTY passes them over:
  // every key counted has been read whole by then.
  return keys;
}

std::optional<std::string> AgentPipeName(std::string_view sshAuthSock) {
  if (sshAuthSock.empty()) return std::string(kOpenSshAgentPipe);
  constexpr std::string_view kPipes = "\\\\.\\pipe\\";
  if (sshAuthSock.size() <= kPipes.size() ||
      !EqualFolded(sshAuthSock.substr(0, kPipes.size()), kPipes)) {
    return std::nullopt;
  }
  // Windows shortens a "\\.\" name as it shortens a path: ".." climbs out of the pipes to a
  // file or a device, and '/' counts as '\'. Parts of nothing but dots and blanks (which it
  // may cut from a part's end), and empty parts, are refused with it.
  std::string_view rest = sshAuthSock.substr(kPipes.size());
  if (rest.find('/') != std::string_view::npos) return std::nullopt;
  for (;;) {
    const std::size_t end = rest.find('\\');
    if (rest.substr(0, end).find_first_not_of(". ") == std::string_view::npos) return std::nullopt;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::string(sshAuthSock);
}
