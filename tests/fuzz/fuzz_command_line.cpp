// A whole process command line through everything the launcher does with it before the
// registry: tail, tokens, options, escaped session name.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/characters.h"
#include "cmdline/options.h"
#include "cmdline/tokenizer.h"
#include "launcher/command_tail.h"
#include "launcher/launch_request.h"
#include "tests/fuzz/check.h"

namespace {

bool IsWhiteOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x20;
}

// Code page 932 written out again, so that the stepping is checked too rather than trusted.
bool OpensDoubleByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

struct Segment {
  std::string_view text;
  bool endsWithQuote;  // its last character, not merely its last byte, is a '"'
};

// The tail cut at its separating blanks, found apart from the tokenizer: one character at a
// time, where only a character of one byte can be a blank, quote or backslash, a backslash
// flips the escape, and a quote that is not escaped flips the quoting.
std::vector<Segment> Segments(const char* tail) {
  std::vector<Segment> segments;
  const char* start = tail;
  bool lastIsQuote = false;
  bool escaped = false;
  bool inQuotes = false;
  const char* p = tail;
  while (*p != '\0') {
    const char* next = NextChar(p);
    FUZZ_CHECK(next == (OpensDoubleByte(*p) && p[1] != '\0' ? p + 2 : p + 1));
    const char c = next == p + 1 ? *p : '\0';
    if (c == ' ' && !inQuotes) {
      segments.push_back({std::string_view(start, static_cast<std::size_t>(p - start)),
                          start != p && lastIsQuote});
      start = next;
    }
    if (c == '\\') {
      escaped = !escaped;
    } else {
      if (c == '"' && !escaped) inQuotes = !inQuotes;
      escaped = false;
    }
    lastIsQuote = c == '"';
    p = next;
  }
  segments.push_back({std::string_view(start, static_cast<std::size_t>(p - start)),
                      start != p && lastIsQuote});
  return segments;
}

// A token is its segment less a quote at the front and then a quote as the last character of
// what is left, escaped or not.
std::string_view ExpectedToken(const Segment& segment) {
  std::string_view token = segment.text;
  if (!token.empty() && token.front() == '"') token.remove_prefix(1);
  if (!token.empty() && segment.endsWithQuote) token.remove_suffix(1);
  return token;
}

// The escaped name is the token with each blank, and nothing else, written as "%20".
bool IsEscapedForm(std::string_view escaped, std::string_view name) {
  std::size_t at = 0;
  for (const char c : name) {
    const std::string_view expected = c == ' ' ? std::string_view("%20") : std::string_view(&c, 1);
    if (escaped.substr(at, expected.size()) != expected) return false;
    at += expected.size();
  }
  return at == escaped.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The platform hands over a NUL-terminated line; a buffer of exactly that length lets ASan
  // catch any read past the NUL.
  const auto* nul =
      size != 0 ? static_cast<const std::uint8_t*>(std::memchr(data, 0, size)) : nullptr;
  const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
  const auto line = std::make_unique<char[]>(length + 1);
  if (length != 0) std::memcpy(line.get(), data, length);
  line[length] = '\0';

  const char* tail = CommandTail(line.get());
  FUZZ_CHECK(tail >= line.get() && tail <= line.get() + length);
  FUZZ_CHECK(!IsWhiteOrControl(*tail));

  const TokenList tokens = SplitCommandLine(tail);
  const std::vector<Segment> segments = Segments(tail);
  // One token more than there are blanks outside quotes.
  FUZZ_CHECK(tokens.size() == segments.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    FUZZ_CHECK(tokens[i] == ExpectedToken(segments[i]));
  }

  // An option takes the token after it as its value, whatever that token is, so a value is
  // never read as an option; an option in the last place has no value and counts for nothing.
  std::optional<std::size_t> password;
  std::optional<std::size_t> session;
  for (std::size_t i = 0; i + 1 < tokens.size();) {
    if (tokens[i] == "-pw") {
      password = i + 1;
      i += 2;
    } else if (tokens[i] == "-load") {
      session = i + 1;
      i += 2;
    } else {
      i += 1;
    }
  }

  LaunchRequest request;
  ScanOptions(tokens, request);
  FUZZ_CHECK(request.passwordGiven == password.has_value());
  FUZZ_CHECK(request.password == (password ? tokens[*password] : std::string()));
  FUZZ_CHECK(request.sessionName.find(' ') == std::string::npos);
  if (session) {
    const std::string& name = tokens[*session];
    std::size_t blanks = 0;
    for (const char c : name) blanks += c == ' ';
    FUZZ_CHECK(request.sessionName.size() == name.size() + 2 * blanks);
    FUZZ_CHECK(IsEscapedForm(request.sessionName, name));
  } else {
    FUZZ_CHECK(request.sessionName.empty());
  }
  FUZZ_CHECK(request.hostName.empty() && request.userName.empty() && request.protocol.empty());
  FUZZ_CHECK(request.port == 0);
  return 0;
}
