// A key file's head, as any file may begin.
//
// A blob comes only whole: its first string is the type that the first line names, strings
// fill it to its very end, and its base64 stands in the head (across line ends in a PuTTY key
// file). Bytes after the last line that the blob was read from change nothing, and neither do
// line ends written CR LF instead of LF.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/wire.h"
#include "putty/public_key.h"
#include "tests/fuzz/check.h"

namespace {

std::string WithoutLineEnds(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

std::string CrLf(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> blob = KeyFilePublicBlob(head);
  if (!blob) return 0;

  WireReader reader(*blob);
  const std::optional<std::string_view> type = reader.String();
  FUZZ_CHECK(type.has_value() && !reader.Rest().empty());
  while (!reader.Rest().empty()) FUZZ_CHECK(reader.String().has_value());

  const bool puttyKey = head.starts_with("PuTTY-User-Key-File-");
  const std::string_view firstLine = head.substr(0, head.find('\n'));
  if (puttyKey) {
    FUZZ_CHECK(firstLine.substr(std::string_view("PuTTY-User-Key-File-N: ").size())
                   .starts_with(*type));
  } else {
    FUZZ_CHECK(firstLine.starts_with(*type));
    FUZZ_CHECK(firstLine.size() > type->size() &&
               (firstLine[type->size()] == ' ' || firstLine[type->size()] == '\t'));
  }
  std::string base64 = Base64Encode(*blob);
  while (!base64.empty() && base64.back() == '=') base64.pop_back();
  FUZZ_CHECK(WithoutLineEnds(puttyKey ? head : firstLine).find(base64) != std::string::npos);

  if (puttyKey || head.find('\n') != std::string_view::npos) {
    FUZZ_CHECK(KeyFilePublicBlob(std::string(head) + "\n\xff:x") == blob);
  }
  if (head.find('\r') == std::string_view::npos) FUZZ_CHECK(KeyFilePublicBlob(CrLf(head)) == blob);
  return 0;
}
