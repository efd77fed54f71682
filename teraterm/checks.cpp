/*
 * Byte tests for host names and forwardings, and a cut of text that steps with NextChar so that it
 * never ends inside a multi-byte character.
 */
#include "teraterm/checks.h"

#include "base/ascii.h"
#include "base/characters.h"

namespace {

bool IsForwardingByte(char c) { return IsHostNameByte(c) || c == ':' || c == '[' || c == ']'; }

}  // namespace

bool IsSafeHost(std::string_view host) {
  if (host.empty() || host.size() > kLongestHostName) return false;
  if (host.front() == '-' || host.front() == '/') return false;
  for (const char c : host) {
    // The cast lets bytes of 0x80 and up through; read as a signed char they would be negative and
    // refused as if below 0x21.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == ';' || c == '[' || c == ']') {
      return false;
    }
  }
  return true;
}

bool IsIpv6Literal(std::string_view host) { return host.find(':') != std::string_view::npos; }

bool IsSafeForwarding(std::string_view forwarding) {
  if (forwarding.size() < 2) return false;
  if (forwarding[0] != 'L' && forwarding[0] != 'R' && forwarding[0] != 'D') return false;
  for (const char c : forwarding.substr(1)) {
    if (!IsForwardingByte(c)) return false;
  }
  return true;
}

std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  const std::string whole(text);
  const char* p = whole.c_str();
  while (*p != '\0') {
    const char* next = NextChar(p);
    // The character that would cross maxBytes is dropped whole. For example, with maxBytes 3 and
    // two double-byte characters, 2 bytes are kept.
    if (static_cast<std::size_t>(next - whole.c_str()) > maxBytes) break;
    p = next;
  }
  return whole.substr(0, static_cast<std::size_t>(p - whole.c_str()));
}
