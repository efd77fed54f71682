#pragma once

// A failed property must stop the run on the spot, with the input that caused it: abort() is
// what libFuzzer turns into a crash report and a saved reproducer, and what the corpus replay
// turns into a failed test.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__,    \
                   #condition);                                                    \
      std::abort();                                                                \
    }                                                                              \
  } while (false)
