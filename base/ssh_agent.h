#pragma once

// The one exchange with an SSH agent that the launcher needs: which public keys it holds. The
// messages are the agent protocol's (draft-miller-ssh-agent): a four-byte big-endian length,
// then that many bytes, the first of them the message's type.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// SSH2_AGENTC_REQUEST_IDENTITIES, with its length.
std::string AgentKeysRequest();

// The public key blobs, in the agent's order, of an SSH2_AGENT_IDENTITIES_ANSWER at the start
// of answer; bytes after the message's stated length are not read. Empty for anything else:
// another type, a length or count that runs past the message or past answer, a short read.
std::vector<std::string> ReadAgentKeys(std::string_view answer);

// The named pipe of Windows' own OpenSSH agent, which other agents serve too.
inline constexpr std::string_view kOpenSshAgentPipe = "\\\\.\\pipe\\openssh-ssh-agent";

// The pipe to ask for SSH_AUTH_SOCK's value: OpenSSH's when it is empty (not set), the value
// itself when it names a named pipe of this machine ("\\.\pipe\NAME", letter case aside),
// nullopt for anything else (a Unix socket's path that a Unix-like shell set, a file, a
// device), which is no pipe to ask.
std::optional<std::string> AgentPipeName(std::string_view sshAuthSock);
