#pragma once

// PuTTY's agent, Pageant, asked for its keys over its window as PuTTY's client asks it: the
// request and the answer pass through shared memory that the asker names in a WM_COPYDATA
// message. USER32 is loaded for the call alone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// How long the agent's window has to answer: a hung agent must not hold the run for longer.
inline constexpr unsigned kPageantTimeoutMs = 3000;

// The shared memory's size: the longest message that Pageant takes or gives.
inline constexpr std::size_t kPageantMappingBytes = 262144;

// nullopt when there is no window of class and title "Pageant". Otherwise the public key
// blobs that the agent lists, in its order; empty when it holds none, answers with anything
// but a whole list, refuses, or has not answered within kPageantTimeoutMs.
std::optional<std::vector<std::string>> PageantKeys();
