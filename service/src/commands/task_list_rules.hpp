#pragma once
// The task and list write rules the planning commands apply, gathered in one place: a task patch
// applied as PATCH /tasks/:id applies it, and a list created as POST /lists creates one. When the
// task and list areas move their rules into commands of their own, only this file follows them.
//
// Both run inside the caller's write transaction and publish nothing: the caller does, once its
// transaction has committed.
#include <string>

#include <soci/soci.h>
#include <nlohmann/json.hpp>

#include "commands/actor.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

// The patch (fields as the Task record names them: "startAt", "listId", "contextTags", …) read,
// checked and applied to the user's task, then written; answers the written row. A field the
// record does not allow answers 400 as it does on PATCH /tasks/:id.
store::TaskRow patch_task(soci::session& sql, const std::string& user_id, store::TaskRow row,
                          const nlohmann::json& patch, const WriteClock& clock);

// A new top-level list named `name` (already checked) in the user's personal workspace, after
// the other top-level lists.
store::ListRow create_top_level_list(soci::session& sql, const std::string& user_id,
                                     const std::string& name, const std::string& now);

}  // namespace tuvo::commands
