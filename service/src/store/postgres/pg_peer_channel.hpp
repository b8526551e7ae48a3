#pragma once
// The PeerChannel of instances sharing one PostgreSQL database: NOTIFY on a channel named after
// the database and schema, LISTEN on a connection of its own served by one thread. A lost
// connection is re-established (with a growing pause, at most 5 s) and reported as a gap.
#include <memory>
#include <string>

#include "events/peer_channel.hpp"

namespace tuvo::store {

// Connects at once (throws when it cannot); delivery starts with start().
std::unique_ptr<events::PeerChannel> open_postgres_peer_channel(const std::string& url);

}  // namespace tuvo::store
