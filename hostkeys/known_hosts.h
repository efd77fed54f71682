#pragma once

// TeraTerm's known-hosts file: read as TeraTerm reads it, added to as TeraTerm adds to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostkeys/host_key.h"

// How TeraTerm names a host in the file: "host" for port 22, "[host]:port" for any other.
std::string HostField(std::string_view host, std::uint16_t port);

// The line TeraTerm writes for key: host field, type, base64 of the blob, CR LF.
std::string KnownHostsLine(const HostKey& key);

struct KnownHostName {
  std::string host;
  std::uint16_t port = 0;
};

// One line TeraTerm can match a host against: the hosts it names, its type and key blob.
struct KnownHostsEntry {
  std::vector<KnownHostName> hosts;
  std::string type;
  std::string blob;
};

// The lines of file that name plain hosts. A line is what comes before an LF, less a CR at its
// end; its fields are separated by blanks and tabs: hosts, type, base64 key, and an optional
// comment. Left out, since a host is never matched against them: comments ('#'), lines with
// wildcards ('*', '?') or negations ('!'), and lines that cannot be read (too few fields, an
// empty host, a bad "[host]:port", a key that is not base64, a NUL byte).
std::vector<KnownHostsEntry> ReadKnownHosts(std::string_view file);

struct MergeOutcome {
  std::string file;                    // the old bytes, then the new lines
  std::size_t added = 0;
  std::size_t present = 0;             // same host, port, type and key already there
  std::vector<std::string> differing;  // "host-field type" of keys the file holds otherwise
};

// file with a line appended for each key that no line of it holds for the same host, port and
// type, in the order given; a key the file (or an earlier key) holds with other bytes is left
// out and named. Old bytes are never changed: when the file does not end with a line end, one
// is added before the first new line, so that its last line stays whole.
MergeOutcome MergeKnownHosts(std::string_view file, const std::vector<HostKey>& keys);
