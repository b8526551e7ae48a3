#pragma once
// Who a command acts for: the account, the client the request came from (the origin of the
// change events it publishes), and the service parts commands use. A command owns its
// transactions and publishes its change events after they commit.
#include <string>
#include <string_view>

#include "events/events.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

struct Actor {
  store::Database& db;
  events::Events& events;
  std::string user_id;
  std::string origin;  // the request's "x-client-id"; may be empty

  // Bumps the account's change counter of `scope` (the read validators change with it), then
  // tells the account's open windows. Call it after the change has committed.
  void publish(std::string_view scope) const;
};

}  // namespace tuvo::commands
