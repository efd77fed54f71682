#pragma once

// The head of a key file: enough to tell whether PuTTY can load it, whether it would ask for
// its passphrase, and which public key it holds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A PuTTY key file says whether it is encrypted on its second line, but its public key comes
// after the comment line, which may be long, and takes twelve lines for a 4096-bit RSA key
// and more for larger ones. All of that fits in this, with room to spare.
inline constexpr std::size_t kKeyFileHeadBytes = 16384;

// Reads at most kKeyFileHeadBytes from the start of a key file; nullopt when it cannot be read
// as an ordinary file on a disk. Tests pass their own.
using KeyFileHeadReader = std::optional<std::string> (*)(const std::string& path);

// The line of a key file that starts at from, without its end, and from moved past it; nullopt
// when no LF ends it. A line ends in LF or CR LF: a lone CR is no line end to PuTTY.
std::optional<std::string_view> KeyFileLineAt(std::string_view text, std::size_t& from);

// True for the head of a PuTTY key file, format 2 or 3: the only files PuTTY loads as keys.
// Anything else (missing, an OpenSSH private key, ...) PuTTY passes over.
bool IsPuttyKeyFile(std::string_view head);

// True only for the head of a PuTTY key file (format 2 or 3) whose second line is
// "Encryption: none", each line ended by CR LF or LF. Anything else may need a passphrase.
bool IsUnencryptedPuttyKey(std::string_view head);

// False for a name that may reach something other than a file: the device and raw forms
// "\\.\..." and "\\?\..." (but for "\\?\C:\..." and "\\?\UNC\server\share\..."), a
// network name whose share is "pipe" (named pipes of this or another machine), and the names
// that are devices in every folder (CON, NUL, COM1, LPT1, ...). '/' counts as '\'.
bool IsPlainFileName(std::string_view path);

// The head of the key file at path, read by readHead, when its name is a plain file name.
std::optional<std::string> KeyFileHead(const std::string& path, KeyFileHeadReader readHead);
