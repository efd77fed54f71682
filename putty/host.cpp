#include "putty/host.h"

#include "base/ascii.h"

namespace {

// The first ':' at or after from that stands outside square brackets, or npos.
std::size_t FindColonOutsideBrackets(std::string_view text, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '[') {
      ++depth;
    } else if (text[i] == ']' && depth > 0) {
      --depth;
    } else if (text[i] == ':' && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

HostParts SplitHostName(std::string_view stored) {
  HostParts parts;
  while (!stored.empty() && IsBlank(stored.front())) stored.remove_prefix(1);
  if (const std::size_t at = stored.rfind('@'); at != std::string_view::npos) {
    parts.userName = std::string(stored.substr(0, at));
    stored.remove_prefix(at + 1);
  }
  if (const std::size_t colon = FindColonOutsideBrackets(stored, 0);
      colon != std::string_view::npos &&
      FindColonOutsideBrackets(stored, colon + 1) == std::string_view::npos) {
    stored = stored.substr(0, colon);
  }
  for (const char c : stored) {
    if (!IsBlank(c)) parts.host += c;
  }
  if (parts.host.size() >= 2 && parts.host.front() == '[' && parts.host.back() == ']') {
    parts.host = parts.host.substr(1, parts.host.size() - 2);
  }
  return parts;
}

bool IsLocalHostName(std::string_view host) {
  return host == "localhost" || host == "::1" || host.substr(0, 4) == "127.";
}

bool MatchesExcludeList(std::string_view host, std::string_view list) {
  std::size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && (IsBlank(list[at]) || list[at] == ',')) ++at;
    std::size_t end = at;
    while (end < list.size() && !IsBlank(list[end]) && list[end] != ',') ++end;
    std::string_view entry = list.substr(at, end - at);
    at = end;
    if (entry.empty()) continue;
    const bool suffix = entry.front() == '*';
    if (suffix) entry.remove_prefix(1);
    const bool prefix = !suffix && !entry.empty() && entry.back() == '*';
    if (prefix) entry.remove_suffix(1);
    if (suffix && host.size() >= entry.size() &&
        EqualFolded(host.substr(host.size() - entry.size()), entry)) {
      return true;
    }
    if (prefix && EqualFolded(host.substr(0, entry.size()), entry)) return true;
    if (!suffix && !prefix && EqualFolded(host, entry)) return true;
  }
  return false;
}
