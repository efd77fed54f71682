#pragma once

// PuTTY's cache of accepted host keys, one registry value per key, read into the keys it
// trusts: host, port, type and the key in SSH's wire format.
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

// The types whose stored numbers are read. Not here, and so never read: ssh-ed448, and every
// name PuTTY does not write.
inline constexpr std::array<KeyType, 6> kKeyTypes = {{
    {"rsa2", "ssh-rsa", KeyForm::Rsa, "", 2, 16384},
    {"dss", "ssh-dss", KeyForm::Dss, "", 4, 16384},
    {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp256", KeyForm::Ecdsa, "nistp256", 2, 256},
    {"ecdsa-sha2-nistp384", "ecdsa-sha2-nistp384", KeyForm::Ecdsa, "nistp384", 2, 384},
    {"ecdsa-sha2-nistp521", "ecdsa-sha2-nistp521", KeyForm::Ecdsa, "nistp521", 2, 521},
    // Each coordinate is below 2^255: the encoding's top bit is taken by x's low bit.
    {"ssh-ed25519", "ssh-ed25519", KeyForm::Ed25519, "", 2, 255},
}};

struct HostKey {
  std::string host;          // unescaped
  std::uint16_t port = 0;    // 1 to 65535
  const KeyType* type = nullptr;
  std::string blob;          // the key in SSH's wire format
};

// One value of PuTTY's cache as the registry gives it.
struct CacheValue {
  std::string name;
  bool isText = false;  // REG_SZ
  std::string data;
};

// What keeps a value from being read whole.
enum class CacheProblem {
  kNone,
  kNotText,         // not REG_SZ
  kNameUnreadable,  // no '@', or no port from 1 to 65535 before its ':'
  kTypeUnknown,     // a type whose numbers are not read (ssh-ed448, unknown names)
  kDataUnreadable,  // not hex, wrong field count or curve, a field too large
};

struct CachedKey {
  CacheProblem problem = CacheProblem::kNotText;
  // Host and port once the name is read, the type once it is known, the blob when whole.
  HostKey key;
};

// One value of the cache: its name, whether it is REG_SZ, and its text.
CachedKey ReadCacheValue(std::string_view name, bool isText, std::string_view data);

// The host of a value name: each "%XX" (two hex digits) is the byte XX; anything else stays.
std::string UnescapeHost(std::string_view escaped);
