#include "putty/public_key.h"

#include <cstddef>

#include "base/ascii.h"
#include "base/wire.h"
#include "putty/key_file.h"

namespace {

// The value of a line "NAME: value"; nullopt for a line of another name.
std::optional<std::string_view> HeaderValue(std::optional<std::string_view> line,
                                            std::string_view name) {
  if (!line || !line->starts_with(name) || !line->substr(name.size()).starts_with(": ")) {
    return std::nullopt;
  }
  return line->substr(name.size() + 2);
}

// A count written in decimal digits alone, up to limit; nullopt for anything else.
std::optional<std::size_t> Count(std::string_view digits, std::size_t limit) {
  if (digits.empty()) return std::nullopt;
  std::size_t value = 0;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

// The blob of base64, when it is a whole public key of type: its first string names the type,
// and the key's fields follow as strings, at least one, that fill it to its very end. A blob
// cut inside a field reads past its end.
std::optional<std::string> BlobOfType(std::string_view base64, std::string_view type) {
  std::optional<std::string> blob = Base64Decode(base64);
  if (!blob) return std::nullopt;
  WireReader reader(*blob);
  if (reader.String() != type || reader.Rest().empty()) return std::nullopt;
  while (!reader.Rest().empty()) {
    if (!reader.String()) return std::nullopt;
  }
  return blob;
}

std::optional<std::string> PuttyKeyBlob(std::string_view head) {
  std::size_t at = 0;
  const std::optional<std::string_view> first = KeyFileLineAt(head, at);
  std::optional<std::string_view> type = HeaderValue(first, "PuTTY-User-Key-File-3");
  if (!type) type = HeaderValue(first, "PuTTY-User-Key-File-2");
  // Both formats put these three lines next, in this order; the comment may be of any length.
  if (!type || !HeaderValue(KeyFileLineAt(head, at), "Encryption") ||
      !HeaderValue(KeyFileLineAt(head, at), "Comment")) {
    return std::nullopt;
  }
  const std::optional<std::string_view> countText =
      HeaderValue(KeyFileLineAt(head, at), "Public-Lines");
  if (!countText) return std::nullopt;
  // Every line takes its end at least, so no larger count can be met by what was read.
  const std::optional<std::size_t> lines = Count(*countText, head.size() - at);
  if (!lines) return std::nullopt;
  std::string base64;
  for (std::size_t i = 0; i < *lines; ++i) {
    // A last line without its end may have been cut where the head was.
    const std::optional<std::string_view> line = KeyFileLineAt(head, at);
    if (!line) return std::nullopt;
    base64 += *line;
  }
  return BlobOfType(base64, *type);
}

std::optional<std::string> OpenSshPublicKeyBlob(std::string_view head) {
  std::size_t at = 0;
  std::optional<std::string_view> line = KeyFileLineAt(head, at);
  // A file of that one line may end without a line end.
  if (!line) {
    line = head;
    if (line->ends_with('\r')) line->remove_suffix(1);
  }
  std::size_t typeEnd = 0;
  while (typeEnd < line->size() && !IsBlank((*line)[typeEnd])) ++typeEnd;
  std::size_t base64Start = typeEnd;
  while (base64Start < line->size() && IsBlank((*line)[base64Start])) ++base64Start;
  if (typeEnd == 0) return std::nullopt;
  std::size_t base64End = base64Start;
  while (base64End < line->size() && !IsBlank((*line)[base64End])) ++base64End;
  return BlobOfType(line->substr(base64Start, base64End - base64Start), line->substr(0, typeEnd));
}

}  // namespace

std::optional<std::string> KeyFilePublicBlob(std::string_view head) {
  if (head.starts_with("PuTTY-User-Key-File-")) return PuttyKeyBlob(head);
  return OpenSshPublicKeyBlob(head);
}
