#pragma once

// TeraTerm's known-hosts file: read as TeraTerm reads it, added to as TeraTerm adds to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "putty/host_key_cache.h"

// Why a key of PuTTY's cache does not become a line. In the order the summary lists them.
enum class SkipReason : std::size_t {
  NotText,         // not REG_SZ
  NameUnreadable,  // no '@', or no port from 1 to 65535 before its ':'
  HostNotPlain,    // the host is no plain host name or address
  TypeNotCarried,  // ssh-ed448 or an unknown type
  DataUnreadable,  // not hex, wrong field count or curve, a field too large
};
inline constexpr std::size_t kSkipReasonCount = 5;

struct CacheEntry {
  bool carried = false;
  SkipReason reason = SkipReason::NotText;  // when not carried
  HostKey key;                              // when carried
};

// Whether a key PuTTY trusts can be a line of the file: its host plain, its type one TeraTerm
// uses, the value read whole. The first reason that applies, in SkipReason's order, is given.
CacheEntry CarryToKnownHosts(const CachedKey& cached);

// The key types TeraTerm uses, by their SSH names; it cannot use ssh-ed448.
bool TerminalTakesKeyType(std::string_view sshName);

// Letters, digits, '.', '-' and '_', not empty and at most 255 bytes; or an IPv6 address,
// the only form where ':' may stand. Nothing else reaches the known-hosts file: TeraTerm reads
// '*' and '?' as wildcards, '!' as "not", splits at ',' and blanks and starts a new entry at a
// line end, so any of them would make it trust the key for other servers.
bool IsPlainHost(std::string_view host);

// Eight groups of one to four hex digits joined by ':', one run of groups left out as "::",
// the last two groups optionally written as a dotted IPv4 address. No zone, no brackets.
bool IsIpv6Address(std::string_view text);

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
