#pragma once

// PuTTY's cache of accepted host keys, one registry value per key, read into the keys that
// TeraTerm's known-hosts file holds.
//
// A value is named "<type>@<port>:<host>", the host escaped as session names are, and holds the
// key's numbers in hex, joined by ','. Both come from wherever the registry got them (other
// programs, imported .reg files), so nothing in them is trusted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class KeyForm { Rsa, Dss, Ecdsa, Ed25519 };

struct KeyType {
  std::string_view puttyName;  // in the value's name
  std::string_view sshName;    // in the known-hosts line and at the head of the key blob
  KeyForm form;
  std::string_view curve;      // ECDSA: the curve, named again as the data's first field
  std::size_t numbers;         // hex numbers in the data
  std::size_t maxBits;         // the largest of them
};

// The types TeraTerm can use. Not here, and so never carried: ssh-ed448, which TeraTerm cannot
// use, and every name this table does not know.
inline constexpr std::array<KeyType, 6> kKeyTypes = {{
    {"rsa2", "ssh-rsa", KeyForm::Rsa, "", 2, 16384},
    {"dss", "ssh-dss", KeyForm::Dss, "", 4, 16384},
    {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp256", KeyForm::Ecdsa, "nistp256", 2, 256},
    {"ecdsa-sha2-nistp384", "ecdsa-sha2-nistp384", KeyForm::Ecdsa, "nistp384", 2, 384},
    {"ecdsa-sha2-nistp521", "ecdsa-sha2-nistp521", KeyForm::Ecdsa, "nistp521", 2, 521},
    // Each coordinate is below 2^255: the encoding's top bit is taken by x's low bit.
    {"ssh-ed25519", "ssh-ed25519", KeyForm::Ed25519, "", 2, 255},
}};

// Why a value of the cache is not carried. In the order the summary lists them.
enum class SkipReason : std::size_t {
  NotText,         // not REG_SZ
  NameUnreadable,  // no '@', or no port from 1 to 65535 before its ':'
  HostNotPlain,    // the host is no plain host name or address
  TypeNotCarried,  // ssh-ed448 or an unknown type
  DataUnreadable,  // not hex, wrong field count or curve, a field too large
};
inline constexpr std::size_t kSkipReasonCount = 5;

struct HostKey {
  std::string host;          // unescaped, and a plain host name or address
  std::uint16_t port = 0;    // 1 to 65535
  const KeyType* type = nullptr;
  std::string blob;          // the key in SSH's wire format
};

struct CacheEntry {
  bool carried = false;
  SkipReason reason = SkipReason::NotText;  // when not carried
  HostKey key;                              // when carried
};

// One value of the cache: its name, whether it is REG_SZ, and its text.
CacheEntry ReadCacheValue(std::string_view name, bool isText, std::string_view data);

// A port written in decimal: one to five digits, from 1 to 65535.
std::optional<std::uint16_t> ParsePort(std::string_view text);

// The host of a value name: each "%XX" (two hex digits) is the byte XX; anything else stays.
std::string UnescapeHost(std::string_view escaped);

// Letters, digits, '.', '-' and '_', not empty and at most 255 bytes; or an IPv6 address,
// the only form where ':' may stand. Nothing else reaches the known-hosts file: TeraTerm reads
// '*' and '?' as wildcards, '!' as "not", splits at ',' and blanks and starts a new entry at a
// line end, so any of them would make it trust the key for other servers.
bool IsPlainHost(std::string_view host);

// Eight groups of one to four hex digits joined by ':', one run of groups left out as "::",
// the last two groups optionally written as a dotted IPv4 address. No zone, no brackets.
bool IsIpv6Address(std::string_view text);
