#include "putty/key_file.h"

#include <vector>

#include "base/ascii.h"
#include "base/characters.h"

namespace {

// The path's pieces between separators, '/' counting as '\' as it does to Windows. Stepped by
// characters: a double-byte character's second byte may be 0x5C and separates nothing.
std::vector<std::string> PathPieces(const std::string& path) {
  std::vector<std::string> pieces(1);
  for (const char* p = path.c_str(); *p != '\0';) {
    const char* next = NextChar(p);
    if (next == p + 1 && (*p == '\\' || *p == '/')) {
      pieces.emplace_back();
    } else {
      pieces.back().append(p, next);
    }
    p = next;
  }
  return pieces;
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 and the console's CONIN$ and CONOUT$ are devices in every
// folder, also with an extension or with blanks and dots after them.
bool IsDeviceName(std::string_view name) {
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualFolded(name, device)) return true;
  }
  return name.size() == 4 && (EqualFolded(name.substr(0, 3), "COM") ||
                              EqualFolded(name.substr(0, 3), "LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

std::optional<std::string_view> KeyFileLineAt(std::string_view text, std::size_t& from) {
  const std::size_t end = text.find('\n', from);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(from, end - from);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  from = end + 1;
  return line;
}

bool IsPuttyKeyFile(std::string_view head) {
  return head.starts_with("PuTTY-User-Key-File-2:") || head.starts_with("PuTTY-User-Key-File-3:");
}

bool IsUnencryptedPuttyKey(std::string_view head) {
  std::size_t at = 0;
  const std::optional<std::string_view> first = KeyFileLineAt(head, at);
  if (!first || !IsPuttyKeyFile(*first)) return false;
  // A line that ends in a lone CR is no line end to PuTTY: "none\r" is not "none".
  const std::optional<std::string_view> second = KeyFileLineAt(head, at);
  return second && *second == "Encryption: none";
}

bool IsPlainFileName(std::string_view path) {
  const std::vector<std::string> pieces = PathPieces(std::string(path));
  std::string_view name = pieces.back();
  if (name.size() >= 2 && name[1] == ':' && pieces.size() == 1) name.remove_prefix(2);  // "C:CON"
  if (IsDeviceName(name)) return false;
  // Only a name that begins with two separators reaches past the drives.
  if (pieces.size() < 3 || !pieces[0].empty() || !pieces[1].empty()) return true;
  std::size_t server = 2;
  if (pieces[2] == "?") {
    // "\\?\C:\..." is a drive's file; "\\?\UNC\server\share\..." a network one.
    if (pieces.size() > 3 && pieces[3].size() == 2 && pieces[3][1] == ':') return true;
    if (pieces.size() < 4 || !EqualFolded(pieces[3], "UNC")) return false;
    server = 4;
  } else if (pieces[2] == ".") {
    return false;  // devices and pipes of this machine
  }
  // A machine's named pipes are its share "pipe".
  return !(pieces.size() > server + 1 && EqualFolded(pieces[server + 1], "pipe"));
}

std::optional<std::string> KeyFileHead(const std::string& path, KeyFileHeadReader readHead) {
  if (path.empty() || readHead == nullptr || !IsPlainFileName(path)) return std::nullopt;
  return readHead(path);
}
