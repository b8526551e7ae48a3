/*
 * Adds a comment to one of the actor's tasks and returns the new comment's id. The text is trimmed
 * and checked before the transaction opens. Ownership, the parent and the comment count are
 * checked inside it, ahead of the insert, so a refusal leaves no comment behind and publishes
 * nothing.
 */
#include "commands/task_details.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"

namespace tuvo::commands {

std::string add_comment(const Actor& actor, const std::string& task_id, const std::string& body,
                        const std::optional<std::string>& parent_id) {
  const std::string text(trim(body));
  if (text.empty()) {
    throw http::ApiError::bad_request("INVALID_FIELD", "A comment needs some text.",
                                      nlohmann::json{{"field", "body"}});
  }
  bool valid = true;
  // The call must come first in this condition because it sets valid, which the second half reads.
  // Malformed UTF-8 gets the same refusal as text that is too long.
  if (utf8_length(text, &valid) > kMaxCommentLength || !valid) {
    throw http::ApiError::bad_request("INVALID_FIELD",
                                      "A comment can be at most 10000 characters of text.",
                                      nlohmann::json{{"field", "body"}});
  }
  const WriteClock clock;
  store::CommentRow row;
  row.id = new_uuid();
  actor.db.write([&](soci::session& sql) {
    reads::owned_task(sql, actor.user_id, task_id);
    if (parent_id) {
      // The lookup is tied to this task, so a reply cannot attach to a comment on another task.
      const auto parent = store::find_comment(sql, task_id, *parent_id);
      if (!parent || parent->owner_id != actor.user_id) {
        throw http::ApiError::not_found("Comment not found.");
      }
      // Replies are one level deep: a reply to a reply joins its thread.
      row.parent_id = parent->parent_id ? parent->parent_id : std::optional(parent->id);
    }
    // The message spells out the limit, so it has to change together with kMaxCommentsPerTask.
    if (store::comment_count(sql, task_id) >= kMaxCommentsPerTask) {
      throw http::ApiError::conflict("TOO_MANY_COMMENTS", "A task can have at most 1000 comments.");
    }
    row.task_id = task_id;
    row.owner_id = actor.user_id;
    row.author_id = actor.user_id;
    // Writes from the app and from the API are both recorded as "user".
    row.author_kind = actor.source == Actor::kSourceAssistant ? "tuvo" : "user";
    row.body = text;
    row.created_at = clock.text;
    row.updated_at = clock.text;
    store::insert_comment(sql, row);
  });
  actor.publish(events::scope::tasks);
  return row.id;
}

}  // namespace tuvo::commands
