#include "putty/password_file.h"

namespace {

std::size_t LineEnd(std::string_view bytes) { return bytes.find_first_of("\r\n"); }

}  // namespace

bool PasswordLineFailed(std::string_view bytes) {
  const std::string_view line = bytes.substr(0, LineEnd(bytes));
  return line.size() > kPasswordFileLimit || line.find('\0') != std::string_view::npos;
}

std::optional<std::string> PasswordLine(std::string_view bytes, bool atEnd) {
  if (PasswordLineFailed(bytes)) return std::nullopt;
  const std::size_t end = LineEnd(bytes);
  if (end == std::string_view::npos && !atEnd) return std::nullopt;
  // An empty file has no first line at all; PuTTY refuses it too.
  if (bytes.empty()) return std::nullopt;
  return std::string(bytes.substr(0, end));
}
