/*
 * Creates a task, or answers the stored one when a client repeats a create with the same id. The
 * write settles the id first, then places the task, applies its fields, inserts it and reads it
 * back. The created flag leaves the lambda by reference and decides whether tasks is published.
 */
#include "commands/task_writes.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

CreatedTask create_task(const Actor& actor, const std::optional<std::string>& id,
                        const TaskFields& fields, const std::optional<std::string>& parent_id) {
  const WriteClock clock;
  bool created = false;
  auto task = actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    if (id) {
      // A replay ignores the fields sent this time and leaves created false.
      if (auto existing = store::find_task(sql, user, *id)) return std::move(*existing);
      // The user has no live task with this id, so a recorded owner means either their own deleted
      // task or another account's id.
      if (const auto owner = store::task_owner(sql, *id)) {
        if (*owner == user) {
          throw http::ApiError::conflict("TASK_DELETED", "This task was deleted.");
        }
        throw http::ApiError::conflict("ID_TAKEN", "This id is already in use.");
      }
    }
    store::TaskRow row;
    row.id = id.value_or(new_uuid());
    row.owner_id = user;
    row.created_at = clock.text;
    row.updated_at = clock.text;
    Placement placement;
    // The separate parent_id argument wins over fields.parent_task_id.
    placement.parent =
        parent_id ? std::optional(Nullable<std::string>{*parent_id}) : fields.parent_task_id;
    placement.list = fields.list_id;
    place_task(sql, user, row, placement, true, clock);
    apply_fields(sql, user, row, fields);
    // A given completion time wins over the completed flag. A null one counts as none, so
    // completed = true still stamps the clock's time.
    if (fields.completed_at && *fields.completed_at) {
      row.completed_at = **fields.completed_at;
    } else if (fields.completed.value_or(false)) {
      row.completed_at = clock.text;
    }
    insert_task_row(actor, sql, row, clock);
    created = true;
    return reads::owned_task(sql, user, row.id);
  });
  if (created) actor.publish(events::scope::tasks);
  return {std::move(task), created};
}

}  // namespace tuvo::commands
