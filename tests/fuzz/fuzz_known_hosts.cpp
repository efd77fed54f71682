// TeraTerm's known-hosts file, as any program may have left it, merged with PuTTY's keys.
//
// Input: two bytes, little-endian, the length of the old file (cut to what there is); the
// file; then cache values to the end, one a line: name, a tab, data. Besides those keys, each
// line the file holds for a plain host of a known type gives a key with its own blob and one
// with the blob changed, so that keys already there and keys that differ are met often.
//
// The old bytes stay as they were, byte for byte, with every line TeraTerm reads in them; what
// is appended is one line per key added, whose host holds nothing TeraTerm reads as a pattern
// or separator; every key ends up added, present or named as differing; a second merge
// changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "putty/host_key_cache.h"
#include "teraterm/known_hosts.h"
#include "tests/fuzz/check.h"

namespace {

bool SameEntry(const KnownHostsEntry& a, const KnownHostsEntry& b) {
  if (a.type != b.type || a.blob != b.blob || a.hosts.size() != b.hosts.size()) return false;
  for (std::size_t i = 0; i < a.hosts.size(); ++i) {
    if (a.hosts[i].host != b.hosts[i].host || a.hosts[i].port != b.hosts[i].port) return false;
  }
  return true;
}

std::vector<HostKey> Keys(std::string_view file, std::string_view cache) {
  std::vector<HostKey> keys;
  for (std::size_t at = 0; at < cache.size();) {
    std::size_t end = cache.find('\n', at);
    if (end == std::string_view::npos) end = cache.size();
    const std::string_view line = cache.substr(at, end - at);
    at = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    CacheEntry entry =
        CarryToKnownHosts(ReadCacheValue(line.substr(0, tab), true, line.substr(tab + 1)));
    if (entry.carried) keys.push_back(std::move(entry.key));
  }
  for (const KnownHostsEntry& entry : ReadKnownHosts(file)) {
    const KeyType* type = nullptr;
    for (const KeyType& row : kKeyTypes) {
      if (row.sshName == entry.type) type = &row;
    }
    if (type == nullptr) continue;
    for (const KnownHostName& name : entry.hosts) {
      if (!IsPlainHost(name.host)) continue;
      keys.push_back({name.host, name.port, type, entry.blob});
      keys.push_back({name.host, name.port, type, entry.blob + "x"});
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t fileSize = data[0] | static_cast<std::size_t>(data[1]) << 8;
  const std::string_view file = input.substr(0, fileSize);
  const std::string_view cache = input.substr(file.size());
  const std::vector<HostKey> keys = Keys(file, cache);

  const MergeOutcome merged = MergeKnownHosts(file, keys);
  FUZZ_CHECK(merged.file.compare(0, file.size(), file) == 0);
  FUZZ_CHECK(merged.added + merged.present + merged.differing.size() == keys.size());
  if (merged.added == 0) FUZZ_CHECK(merged.file == file);

  // What was appended: a line end where the old last line lacked one, then one whole line
  // per key added.
  std::string_view tail = std::string_view(merged.file).substr(file.size());
  if (merged.added != 0 && !file.empty() && file.back() != '\n') {
    const std::string_view end = file.back() == '\r' ? "\n" : "\r\n";
    FUZZ_CHECK(tail.substr(0, end.size()) == end);
    tail.remove_prefix(end.size());
  }
  std::size_t lines = 0;
  while (!tail.empty()) {
    const std::size_t end = tail.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos);
    const std::string_view line = tail.substr(0, end);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    const std::string_view host = line.substr(0, line.find(' '));
    for (const char c : host) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_CHECK(byte > 0x20 && byte < 0x7F);
      FUZZ_CHECK(std::string_view("*?!,#").find(c) == std::string_view::npos);
    }
    tail.remove_prefix(end + 2);
    ++lines;
  }
  FUZZ_CHECK(lines == merged.added);

  // Every line TeraTerm read in the old file it still reads, first and in order.
  const std::vector<KnownHostsEntry> before = ReadKnownHosts(file);
  const std::vector<KnownHostsEntry> after = ReadKnownHosts(merged.file);
  FUZZ_CHECK(after.size() == before.size() + merged.added);
  for (std::size_t i = 0; i < before.size(); ++i) FUZZ_CHECK(SameEntry(before[i], after[i]));

  const MergeOutcome again = MergeKnownHosts(merged.file, keys);
  FUZZ_CHECK(again.file == merged.file);
  FUZZ_CHECK(again.added == 0);
  FUZZ_CHECK(again.differing == merged.differing);
  return 0;
}
