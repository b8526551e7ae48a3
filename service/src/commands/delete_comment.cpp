/*
 * Deletes a comment on a task the user owns, provided the user also wrote it.
 */
#include "commands/task_details.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void delete_comment(const Actor& actor, const std::string& task_id, const std::string& comment_id) {
  const bool deleted = actor.db.write([&](soci::session& sql) {
    // Called for its check alone: it refuses a task that is not the user's before the comment is
    // looked up.
    reads::owned_task(sql, actor.user_id, task_id);
    const auto comment = store::find_comment(sql, task_id, comment_id);
    // A comment that is already gone is no error, so a repeated delete neither writes nor
    // publishes.
    if (!comment) return false;
    if (comment->author_id != actor.user_id) {
      throw http::ApiError::forbidden("Only its author can delete a comment.");
    }
    store::delete_comment(sql, task_id, comment_id);
    return true;
  });
  if (deleted) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
