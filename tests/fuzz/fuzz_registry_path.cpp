// A textual registry path split into its root and subkey.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "windows/root_keys.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exactly as long as the input and its NUL, so a read beyond the end trips ASan.
  const auto path = std::make_unique<char[]>(size + 1);
  if (size != 0) std::memcpy(path.get(), data, size);
  path[size] = '\0';
  const std::string_view text(path.get());  // up to the first NUL, as the lookup sees it

  // The first row, in table order, whose name the path begins with, followed by a backslash
  // or the end.
  const RootKeyName* expected = nullptr;
  for (const RootKeyName& row : RootKeyTable) {
    if (text.substr(0, row.name.size()) != row.name) continue;
    if (text.size() == row.name.size() || text[row.name.size()] == '\\') {
      expected = &row;
      break;
    }
  }

  const char marker[] = "untouched";
  const char* subkey = marker;
  const RootKeyValue root = ResolveRegistryPath(path.get(), subkey);

  if (expected == nullptr) {
    FUZZ_CHECK(root == 0);
    FUZZ_CHECK(subkey == marker);
    return 0;
  }
  FUZZ_CHECK(root == expected->root);
  FUZZ_CHECK(root != 0);
  const std::size_t skipped = expected->name.size() + (text.size() > expected->name.size());
  FUZZ_CHECK(subkey == path.get() + skipped);
  return 0;
}
