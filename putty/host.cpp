#include "putty/host.h"

#include "base/ascii.h"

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
  // PuTTY's separators are C's white space and ','; an entry is the run of letters, digits,
  // '-', '.' and '*' it begins with, and the rest of it is passed over.
  const auto isSeparator = [](char c) {
    return c == ',' || c == ' ' || (c >= '\t' && c <= '\r');
  };
  const auto isEntryByte = [](char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '*';
  };
  std::size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && isSeparator(list[at])) ++at;
    if (at == list.size()) break;
    std::size_t end = at;
    while (end < list.size() && isEntryByte(list[end])) ++end;
    const std::string_view entry = list.substr(at, end - at);
    at = end;
    while (at < list.size() && !isSeparator(list[at])) ++at;
    if (!entry.empty() && entry.front() == '*') {
      const std::string_view suffix = entry.substr(1);
      if (host.size() >= suffix.size() &&
          EqualFolded(host.substr(host.size() - suffix.size()), suffix)) {
        return true;
      }
      continue;
    }
    // Only the entry's own length is compared: "box" also takes in "boxer.example", and an
    // entry that begins with another byte, being empty, every host.
    const std::string_view prefix =
        !entry.empty() && entry.back() == '*' ? entry.substr(0, entry.size() - 1) : entry;
    if (EqualFolded(host.substr(0, prefix.size()), prefix)) return true;
  }
  return false;
}
