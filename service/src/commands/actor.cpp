/*
 * Bumps stored change counters and sends change events for a scope. The one-user form hands its
 * user to the list form, which writes all counters in one transaction and then publishes one event
 * per distinct user, stamped with the actor's client id.
 */
#include "commands/actor.hpp"

#include <algorithm>

#include "events/events.hpp"
#include "store/change_counters.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

void Actor::publish(std::string_view scope) const {
  publish(scope, std::vector<std::string>{user_id});
}

void Actor::publish(std::string_view scope, const std::vector<std::string>& user_ids) const {
  // Works on a sorted copy because std::unique drops only adjacent repeats: {"b", "a", "b"}
  // becomes {"a", "b"}.
  std::vector<std::string> unique = user_ids;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  // The counters first: a window refetching on the event must find its validators changed.
  db.write([&](soci::session& sql) {
    for (const auto& user : unique) store::bump_change_counter(sql, user, scope);
  });
  const events::ChangeEvent event{std::string(scope), client_id};
  for (const auto& user : unique) events.publish(user, event);
}

}  // namespace tuvo::commands
