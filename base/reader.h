#pragma once

// Facts of the machine reach the pure code through readers: plain function pointers that the
// Windows layer fills and tests replace. A reader left out answers as if nothing were there.

// What reader answers; a value-initialised T when there is no reader to ask.
template <typename T>
T Ask(T (*reader)()) {
  return reader != nullptr ? reader() : T{};
}
