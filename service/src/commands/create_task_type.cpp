/*
 * Creates a task type behind its owner's others, under a name none of them has. Name check,
 * position and insert share one write, and the answer is the row read back from the database.
 */
#include <cmath>

#include "commands/task_types.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

// Passes when the name is free or held by self, so a type does not clash with its own name.
void require_unique_type_name(soci::session& sql, const std::string& user_id,
                              const std::string& name, const std::string& self) {
  const auto other = store::task_type_named(sql, user_id, name);
  if (other && *other != self) {
    throw http::ApiError::conflict("DUPLICATE_NAME", "A task type with this name already exists.");
  }
}

store::TaskTypeRow create_task_type(const Actor& actor, const NewTaskType& type) {
  store::TaskTypeRow row;
  row.id = new_uuid();
  row.owner_id = actor.user_id;
  row.name = type.name;
  row.color = type.color;
  row.best_time = type.best_time;
  row.created_at = row.updated_at = now_instant();
  auto created = actor.db.write([&](soci::session& sql) {
    // The id was just minted, so a name that is found here belongs to another type.
    require_unique_type_name(sql, row.owner_id, row.name, row.id);
    const auto max = store::max_task_type_position(sql, row.owner_id);
    // The first type gets 0; a highest of 2.5 gives 3.
    row.position = max ? std::floor(*max) + 1 : 0;
    store::insert_task_type(sql, row);
    return reads::owned_task_type(sql, row.owner_id, row.id);
  });
  // A change to task types goes out under the tasks scope.
  actor.publish(events::scope::tasks);
  return created;
}

}  // namespace tuvo::commands
