// The standard library's throwing helpers, replaced for launcher.exe alone.
//
// The launcher handles no failure of the standard library: the only ones its code can meet are
// running out of memory and a string longer than a string can be. Left in, the library's
// helpers bring its exception machinery along, with the unwinder and the name demangler of the
// terminate handler: more than half of the program. Replaced, such a failure ends the process
// at once with exit code 0, since no terminal was started, and without a message.

#include <windows.h>

#include <cstdlib>
#include <new>

// The launcher's 0 says that no terminal was started; a program whose 0 means success gives
// its own failure code.
#ifndef RUNTIME_FAILURE_EXIT_CODE
#define RUNTIME_FAILURE_EXIT_CODE 0
#endif

namespace {

[[noreturn]] void EndWithoutTerminal() { ExitProcess(RUNTIME_FAILURE_EXIT_CODE); }

}  // namespace

namespace std {

[[noreturn]] void __throw_bad_alloc() { EndWithoutTerminal(); }
[[noreturn]] void __throw_bad_array_new_length() { EndWithoutTerminal(); }
[[noreturn]] void __throw_length_error(const char*) { EndWithoutTerminal(); }
[[noreturn]] void __throw_logic_error(const char*) { EndWithoutTerminal(); }
[[noreturn]] void __throw_out_of_range(const char*) { EndWithoutTerminal(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { EndWithoutTerminal(); }
[[noreturn]] void __throw_invalid_argument(const char*) { EndWithoutTerminal(); }

}  // namespace std

// The library's operator new throws std::bad_alloc, and so brings in all of the exception
// runtime, the unwinder and the thread library it locks with.
void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  EndWithoutTerminal();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// The default terminate handler; it alone would pull in the demangler to print a type's name.
namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { EndWithoutTerminal(); }

}  // namespace __gnu_cxx
