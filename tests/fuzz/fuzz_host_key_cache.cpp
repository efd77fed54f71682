// One value of PuTTY's host-key cache, as any program or .reg file may have written it.
//
// Input: one flag byte (bit 0: the value is REG_SZ), the value's name up to the first 0x00
// (a registry name holds none), then the value's data to the end (zero bytes and all).
//
// A key carried has a plain host, a port, a known type and a blob that reads back, field by
// field, as the numbers of the data; its known-hosts line is one line that TeraTerm's reading
// gives back as exactly that host, port, type and blob.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wire.h"
#include "putty/host_key_cache.h"
#include "teraterm/known_hosts.h"
#include "tests/fuzz/check.h"

namespace {

// A number's hex as PuTTY writes it, from "0x..." in any letter case with any leading zeros.
std::string Normal(std::string_view field) {
  std::string digits;
  for (const char c : field.substr(2)) {
    digits += static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

std::string Hex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  const std::size_t first = hex.find_first_not_of('0');
  return first == std::string::npos ? "0" : hex.substr(first);
}

// The blob's numbers as hex, in the order PuTTY stores them; checks the wire form on the way.
std::vector<std::string> BlobNumbers(const HostKey& key) {
  WireReader reader(key.blob);
  FUZZ_CHECK(reader.String() == key.type->sshName);
  std::vector<std::string> numbers;
  switch (key.type->form) {
    case KeyForm::Rsa:
    case KeyForm::Dss:
      while (!reader.Rest().empty()) {
        const std::optional<std::string_view> mpint = reader.String();
        FUZZ_CHECK(mpint.has_value());
        // No needless leading zero, and never a negative number.
        if (!mpint->empty()) {
          FUZZ_CHECK((static_cast<unsigned char>(mpint->front()) & 0x80) == 0);
          FUZZ_CHECK(mpint->front() != '\0' || (mpint->size() > 1 && ((*mpint)[1] & 0x80) != 0));
        }
        numbers.push_back(Hex(*mpint));
      }
      break;
    case KeyForm::Ecdsa: {
      FUZZ_CHECK(reader.String() == key.type->curve);
      const std::optional<std::string_view> point = reader.String();
      const std::size_t size = (key.type->maxBits + 7) / 8;
      FUZZ_CHECK(point && point->size() == 1 + 2 * size && point->front() == '\x04');
      numbers = {Hex(point->substr(1, size)), Hex(point->substr(1 + size))};
      break;
    }
    case KeyForm::Ed25519: {
      const std::optional<std::string_view> point = reader.String();
      FUZZ_CHECK(point && point->size() == 32);
      std::string y(point->rbegin(), point->rend());
      const bool xOdd = (y[0] & 0x80) != 0;
      y[0] = static_cast<char>(y[0] & 0x7F);
      numbers = {xOdd ? "odd" : "even", Hex(y)};
      break;
    }
  }
  FUZZ_CHECK(reader.Rest().empty());
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool isText = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string_view name = rest.substr(0, nul);
  const std::string_view value = nul == std::string_view::npos ? "" : rest.substr(nul + 1);

  const CacheEntry entry = CarryToKnownHosts(ReadCacheValue(name, isText, value));
  if (!isText) FUZZ_CHECK(!entry.carried && entry.reason == SkipReason::NotText);
  if (!entry.carried) return 0;

  const HostKey& key = entry.key;
  FUZZ_CHECK(IsPlainHost(key.host));
  for (const char c : key.host) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte > 0x20 && byte < 0x7F);
    FUZZ_CHECK(std::string_view("*?!,#[]%@\\\"").find(c) == std::string_view::npos);
  }
  FUZZ_CHECK(key.port != 0);
  FUZZ_CHECK(name.substr(0, name.find('@')) == key.type->puttyName);

  // The blob holds the data's numbers.
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = value.find(',', at);
    fields.push_back(value.substr(at, comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (!key.type->curve.empty()) fields.erase(fields.begin());
  const std::vector<std::string> numbers = BlobNumbers(key);
  FUZZ_CHECK(numbers.size() == fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (numbers[i] == "odd" || numbers[i] == "even") {
      const std::string x = Normal(fields[i]);
      const bool odd = (std::string_view("13579bdf").find(x.back()) != std::string_view::npos);
      FUZZ_CHECK(odd == (numbers[i] == "odd"));
    } else {
      FUZZ_CHECK(numbers[i] == Normal(fields[i]));
    }
  }

  // One line, read back as this key alone.
  const std::string line = KnownHostsLine(key);
  FUZZ_CHECK(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
  FUZZ_CHECK(line.find_first_of("\r\n") == line.size() - 2);
  const std::vector<KnownHostsEntry> read = ReadKnownHosts(line);
  FUZZ_CHECK(read.size() == 1);
  FUZZ_CHECK(read[0].hosts.size() == 1);
  FUZZ_CHECK(read[0].hosts[0].host == key.host && read[0].hosts[0].port == key.port);
  FUZZ_CHECK(read[0].type == key.type->sshName && read[0].blob == key.blob);
  return 0;
}
