// The agent's answer, as any program may have left it in the shared memory.
//
// Input: the memory's bytes from its start.
//
// Keys come only from a whole identities answer: as many as it counts, each the blob that
// stands length-prefixed in its place, with its comment, inside the stated length. Bytes past
// that length change nothing, and memory that ends a byte short of it gives no keys.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ssh_agent.h"
#include "tests/fuzz/check.h"

namespace {

std::size_t Uint32At(std::string_view bytes, std::size_t at) {
  FUZZ_CHECK(at + 4 <= bytes.size());
  std::size_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view memory(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> keys = ReadAgentKeys(memory);
  if (keys.empty()) return 0;

  const std::size_t end = 4 + Uint32At(memory, 0);
  FUZZ_CHECK(end <= memory.size() && end >= 9);
  FUZZ_CHECK(memory[4] == 12);
  FUZZ_CHECK(Uint32At(memory, 5) == keys.size());
  std::size_t at = 9;
  for (const std::string& key : keys) {
    FUZZ_CHECK(Uint32At(memory, at) == key.size());
    FUZZ_CHECK(memory.substr(at + 4, key.size()) == key);
    at += 4 + key.size();
    at += 4 + Uint32At(memory, at);
    FUZZ_CHECK(at <= end);
  }

  FUZZ_CHECK(ReadAgentKeys(std::string(memory.substr(0, end)) + "\x00\x0c\xff") == keys);
  FUZZ_CHECK(ReadAgentKeys(memory.substr(0, end - 1)).empty());
  return 0;
}
