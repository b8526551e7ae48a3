#include "commands/actor.hpp"

#include "store/change_counters.hpp"

namespace tuvo::commands {

void Actor::publish(std::string_view scope) const {
  // The counter first: a window refetching on the event must find its validators changed.
  db.write([&](soci::session& sql) { store::bump_change_counter(sql, user_id, scope); });
  events.publish(user_id, events::ChangeEvent{std::string(scope), origin});
}

}  // namespace tuvo::commands
