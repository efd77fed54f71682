#pragma once

// Port forwardings as PuTTY keeps them: one for each place it listens, the later replacing the
// earlier, and only those whose ports PuTTY can read set up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A forwarding's key: what PuTTY files it under. "L[addr:]port:host:hport" and "R..." are
// keyed by their letter and what stands before their second-to-last colon; "D[addr:]port"
// shares the local key "L[addr:]port", since a local and a dynamic forwarding cannot listen
// on one port. nullopt for one that PuTTY refuses outright ("L" or "R" with fewer than two
// colons, another letter): it takes no other's place and is never set up.
std::optional<std::string> ForwardingKey(std::string_view forwarding);

// Adds forwarding, in place of one already there under the same key.
void SetForwarding(std::vector<std::string>& forwardings, std::string forwarding);

// Whether PuTTY sets the forwarding up: "L" and "R" need two colons, and each port it names
// (where it listens; for "L" and "R" also where it connects) must read as a number other than
// 0 or be a service name. PuTTY logs any other and goes on without it.
bool PuttySetsUpForwarding(std::string_view forwarding);
