#pragma once

// The one exchange with an SSH agent that the launcher needs: which public keys it holds. The
// messages are the agent protocol's (draft-miller-ssh-agent): a four-byte big-endian length,
// then that many bytes, the first of them the message's type.

#include <string>
#include <string_view>
#include <vector>

// SSH2_AGENTC_REQUEST_IDENTITIES, with its length.
std::string AgentKeysRequest();

// The public key blobs, in the agent's order, of an SSH2_AGENT_IDENTITIES_ANSWER at the start
// of answer; bytes after the message's stated length are not read. Empty for anything else:
// another type, a length or count that runs past the message or past answer, a short read.
std::vector<std::string> ReadAgentKeys(std::string_view answer);
