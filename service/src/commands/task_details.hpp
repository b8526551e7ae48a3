#pragma once
// The writes of the task editor's sections, one command each (commands/<verb>_<noun>.cpp), each
// in its own transaction for one of the actor's tasks (404 otherwise, for every id named). They
// answer nothing: the handler answers the section's whole new state (reads/task_details.hpp).
// Each is safe to repeat: adding what is there, or removing what is gone, changes nothing and
// publishes nothing. Changes of the task's lists and of what it waits on are in its history.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

// --- The lists a task is posted in (at most five, its home list included) ---------------------

// Posts the task in another list too (409 TOO_MANY_LISTS beyond five; 400 for a folder). A task
// in no list gets it as its home list.
void add_task_list(const Actor& actor, const std::string& task_id, const std::string& list_id);
// The task's status in one of its lists (nothing for none); in the home list that is the task's
// own status. The status is mapped onto that list's board, as a task's status is.
void set_task_list_status(const Actor& actor, const std::string& task_id,
                          const std::string& list_id, const std::optional<std::string>& status_id);
// Takes the task out of a list. Out of its home list, the first of its other lists becomes the
// home list (with the task's status there); out of its only list, it is in no list.
void remove_task_list(const Actor& actor, const std::string& task_id, const std::string& list_id);

// Moves the task's home to `list_id` (nothing: no list) with `status_id`, the way a task is moved
// (its subtasks along), inside the caller's transaction. The one place these commands move tasks.
void move_task_home(const Actor& actor, soci::session& sql, const store::TaskRow& before,
                    const std::optional<std::string>& list_id,
                    const std::optional<std::string>& status_id, const WriteClock& clock);

// --- What a task waits on -------------------------------------------------------------------

// `task_id` waits on `depends_on_id` from now on. Refused: the task itself (400
// INVALID_DEPENDENCY), a link that would close a loop (409 DEPENDENCY_CYCLE, the message naming
// the task that already waits on this one), more than kMaxDependencies.
inline constexpr long long kMaxDependencies = 100;
void add_dependency(const Actor& actor, const std::string& task_id,
                    const std::string& depends_on_id);
void remove_dependency(const Actor& actor, const std::string& task_id,
                       const std::string& depends_on_id);

// --- Linked notes -----------------------------------------------------------------------------

void link_task_note(const Actor& actor, const std::string& task_id, const std::string& note_id);
void unlink_task_note(const Actor& actor, const std::string& task_id, const std::string& note_id);

// --- Comments ---------------------------------------------------------------------------------

inline constexpr std::size_t kMaxCommentLength = 10000;  // code points
inline constexpr long long kMaxCommentsPerTask = 1000;

// A comment by the actor ("tuvo" as its kind when the assistant writes it): `body` trimmed, not
// blank; with `parent_id` a reply to that comment of the task, or to its parent when it is a
// reply itself (replies are one level deep). Answers the new comment's id.
std::string add_comment(const Actor& actor, const std::string& task_id, const std::string& body,
                        const std::optional<std::string>& parent_id);
// Deletes the actor's comment and its replies (403 for someone else's); a comment already gone
// changes nothing.
void delete_comment(const Actor& actor, const std::string& task_id, const std::string& comment_id);

}  // namespace tuvo::commands
