/*
 * Reads TeraTerm's known-hosts text into entries and appends PuTTY's cached keys to it.
 * ReadKnownHosts splits the file at LFs and hands each line to ReadLine, which splits it at blanks
 * and reads each comma-separated host name with ReadHostName. MergeKnownHosts indexes those
 * entries by host, port and type, then walks the keys in order and appends a KnownHostsLine for
 * each slot the file lacks. CarryToKnownHosts decides beforehand which cached keys can become
 * lines.
 */
#include "teraterm/known_hosts.h"

#include <map>
#include <optional>
#include <tuple>

#include "base/ascii.h"
#include "base/wire.h"
#include "teraterm/checks.h"

namespace {

// Fields are runs of non-blank bytes, so leading, trailing or repeated blanks give no empty field,
// and an all-blank line gives no fields.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size()) return fields;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
}

// "host" is port 22, "[host]:port" any port.
std::optional<KnownHostName> ReadHostName(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '[') return KnownHostName{std::string(text), 22};
  const std::size_t close = text.find("]:");
  // The first "]:" ends the host; close == 1 is "[]:port", an empty host.
  if (close == std::string_view::npos || close == 1) return std::nullopt;
  const std::optional<std::uint16_t> port = ParsePort(text.substr(close + 2));
  if (!port) return std::nullopt;
  return KnownHostName{std::string(text.substr(1, close - 1)), *port};
}

std::optional<KnownHostsEntry> ReadLine(std::string_view line) {
  if (line.find('\0') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> fields = SplitAtBlanks(line);
  // fields[0] always has a byte for front(), since SplitAtBlanks yields no empty field.
  if (fields.size() < 3 || fields[0].front() == '#') return std::nullopt;
  if (fields[0].find_first_of("*?!") != std::string_view::npos) return std::nullopt;
  KnownHostsEntry entry;
  for (std::size_t at = 0;;) {
    const std::size_t comma = fields[0].find(',', at);
    // With no comma left, comma is npos and the piece runs to the end. An empty piece, as in
    // "a,,b" or a trailing comma, fails ReadHostName and drops the whole line.
    std::optional<KnownHostName> name = ReadHostName(fields[0].substr(at, comma - at));
    if (!name) return std::nullopt;
    entry.hosts.push_back(std::move(*name));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  // Fields after the key, such as a comment, are not read.
  std::optional<std::string> blob = Base64Decode(fields[2]);
  if (!blob) return std::nullopt;
  entry.type = fields[1];
  entry.blob = std::move(*blob);
  return entry;
}

bool IsDottedQuad(std::string_view text) {
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    std::size_t end = at;
    unsigned value = 0;
    // A fourth digit is still read so that a part such as "1234" is refused below rather than
    // split into "123" and "4".
    while (end < text.size() && end - at < 4 && IsAsciiDigit(text[end])) {
      value = value * 10 + static_cast<unsigned>(text[end] - '0');
      ++end;
    }
    if (end == at || end - at > 3 || value > 255) return false;
    ++parts;
    if (end == text.size()) return parts == 4;
    if (text[end] != '.' || parts == 4) return false;
    at = end + 1;
  }
}


}  // namespace

bool IsIpv6Address(std::string_view text) {
  std::size_t groups = 0;
  bool elided = false;
  std::size_t at = 0;
  if (text.substr(0, 2) == "::") {
    elided = true;
    at = 2;
  } else if (text.empty() || text.front() == ':') {
    return false;
  }
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '.') {
      // A dotted IPv4 address stands for the last two groups.
      if (!IsDottedQuad(text.substr(at))) return false;
      groups += 2;
      break;
    }
    if (end == at || end - at > 4) return false;
    ++groups;
    at = end;
    if (at == text.size()) break;
    if (text[at] != ':') return false;
    ++at;
    // The second ':' after a group is the elision; only one elision is allowed.
    if (at < text.size() && text[at] == ':') {
      if (elided) return false;
      elided = true;
      ++at;
    } else if (at == text.size()) {
      return false;  // a single ':' at the end
    }
  }
  // The elision stands for at least one group, so at most 7 may be written. "::" alone leaves the
  // loop at once with 0 groups and passes.
  return elided ? groups <= 7 : groups == 8;
}

bool IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > kLongestHostName) return false;
  if (host.find(':') != std::string_view::npos) return IsIpv6Address(host);
  for (const char c : host) {
    if (!IsHostNameByte(c)) return false;
  }
  return true;
}

bool TerminalTakesKeyType(std::string_view sshName) {
  for (const std::string_view type : {"ssh-rsa", "ssh-dss", "ecdsa-sha2-nistp256",
                                      "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521",
                                      "ssh-ed25519"}) {
    if (type == sshName) return true;
  }
  return false;
}

CacheEntry CarryToKnownHosts(const CachedKey& cached) {
  CacheEntry entry;
  // These two problems are tested before the host, keeping the order of SkipReason.
  switch (cached.problem) {
    case CacheProblem::kNotText: entry.reason = SkipReason::NotText; return entry;
    case CacheProblem::kNameUnreadable: entry.reason = SkipReason::NameUnreadable; return entry;
    default: break;
  }
  if (!IsPlainHost(cached.key.host)) {
    entry.reason = SkipReason::HostNotPlain;
  } else if (cached.problem == CacheProblem::kTypeUnknown ||
             !TerminalTakesKeyType(cached.key.type->sshName)) {
    entry.reason = SkipReason::TypeNotCarried;
  } else if (cached.problem == CacheProblem::kDataUnreadable) {
    entry.reason = SkipReason::DataUnreadable;
  } else {
    entry.carried = true;
    entry.key = cached.key;
  }
  return entry;
}

namespace {

using KeySlot = std::tuple<std::string, std::uint16_t, std::string>;  // host, port, type

}  // namespace

std::string HostField(std::string_view host, std::uint16_t port) {
  // This matches ReadHostName, so that a line written here reads back to the same host and port.
  if (port == 22) return std::string(host);
  return "[" + std::string(host) + "]:" + std::to_string(port);
}

std::string KnownHostsLine(const HostKey& key) {
  return HostField(key.host, key.port) + " " + std::string(key.type->sshName) + " " +
         Base64Encode(key.blob) + "\r\n";
}

std::vector<KnownHostsEntry> ReadKnownHosts(std::string_view file) {
  std::vector<KnownHostsEntry> entries;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find('\n', at);
    std::string_view line = file.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<KnownHostsEntry> entry = ReadLine(line)) entries.push_back(std::move(*entry));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return entries;
}

MergeOutcome MergeKnownHosts(std::string_view file, const std::vector<HostKey>& keys) {
  // Every key the file holds for a host, port and type; a host may have more than one line.
  std::multimap<KeySlot, std::string> held;
  for (KnownHostsEntry& entry : ReadKnownHosts(file)) {
    for (KnownHostName& name : entry.hosts) {
      // Each host name of a line gets its own slot with that line's type and blob, and one slot
      // may hold several blobs.
      held.emplace(KeySlot{std::move(name.host), name.port, entry.type}, entry.blob);
    }
  }

  MergeOutcome outcome;
  outcome.file.assign(file);
  for (const HostKey& key : keys) {
    KeySlot slot{key.host, key.port, std::string(key.type->sshName)};
    const auto [first, last] = held.equal_range(slot);
    if (first != last) {
      bool same = false;
      // A key is present if any blob in its slot matches; it is named as differing only when none
      // does.
      for (auto it = first; it != last; ++it) same = same || it->second == key.blob;
      if (same) {
        ++outcome.present;
      } else {
        outcome.differing.push_back(HostField(key.host, key.port) + " " +
                                    std::string(key.type->sshName));
      }
      continue;
    }
    // This runs only before the first new line, and file.back() is read only when the file is not
    // empty.
    if (outcome.added == 0 && !file.empty() && file.back() != '\n') {
      // A lone CR at the end already begins the line end: the LF completes it.
      outcome.file += file.back() == '\r' ? "\n" : "\r\n";
    }
    outcome.file += KnownHostsLine(key);
    ++outcome.added;
    // Recording the new key means a later key in keys for the same slot counts as present when its
    // bytes are the same, and as differing otherwise.
    held.emplace(std::move(slot), key.blob);
  }
  return outcome;
}
