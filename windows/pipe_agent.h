#pragma once

// An SSH agent on a named pipe, asked for its keys as the terminal's own agent client asks it:
// Windows' own OpenSSH agent, and the agents (password managers' among them) that serve its
// pipe or the one SSH_AUTH_SOCK names. KERNEL32 alone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// How long the whole exchange may take, from the connection to the last byte of the answer: a
// pipe that takes the connection and never answers must not hold the run for longer.
inline constexpr unsigned kPipeAgentTimeoutMs = 3000;

// The longest answer taken, after its four bytes of length: as much as Pageant gives.
inline constexpr std::size_t kPipeAgentAnswerBytes = 262144;

// nullopt when there is no agent's pipe to connect to: none of that name, or SSH_AUTH_SOCK
// names no named pipe of this machine. Otherwise the public key blobs that the agent lists, in
// its order; empty when it holds none, answers with anything but a whole list or more than
// kPipeAgentAnswerBytes, ends the connection, or has not answered within kPipeAgentTimeoutMs.
std::optional<std::vector<std::string>> PipeAgentKeys();
