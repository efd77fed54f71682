#include "windows/root_keys.h"

RootKeyValue ResolveRegistryPath(const char* path, const char*& subkey) {
  for (const RootKeyName& row : RootKeyTable) {
    std::size_t i = 0;
    // Stops at the path's end, so no byte beyond it is read.
    while (i < row.name.size() && path[i] != '\0' && path[i] == row.name[i]) ++i;
    if (i != row.name.size()) continue;
    if (path[i] == '\\') {
      subkey = path + i + 1;
      return row.root;
    }
    if (path[i] == '\0') {
      subkey = path + i;
      return row.root;
    }
  }
  return 0;
}
