#pragma once
// Limits that hold for several instances of the service as a whole: every change to a counter
// (an attempt counted or given back, a failure, a clearing) is sent to the other instances, which
// count it too. Each instance then decides on the same counts.
//
// The counts cross in about a millisecond; requests reaching two instances within that moment may
// both be let through the last unit of an allowance. An instance started later knows only what
// happened since it started (as after a restart).
#include <string>
#include <utility>
#include <vector>

#include "auth/attempt_limiter.hpp"
#include "events/peer_channel.hpp"

namespace tuvo::auth {

using NamedLimiters = std::vector<std::pair<std::string, AttemptLimiter*>>;

// Call before the channel starts. The names must be the same on every instance.
void share_limits(const NamedLimiters& limiters, events::PeerChannel& peers);

}  // namespace tuvo::auth
