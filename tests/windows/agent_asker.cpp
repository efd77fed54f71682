// Asks the agent from a process of its own, as launcher.exe does: the exit code is the number
// of keys it lists, or 255 when there is no agent's window.

#include "windows/pageant.h"

int main() {
  const auto keys = PageantKeys();
  return keys ? static_cast<int>(keys->size()) : 255;
}
