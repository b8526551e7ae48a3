/*
 * Puts a note in another workspace, or in none when no workspace is given, after checking that the
 * user owns the note and can use the target.
 */
#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/workspaces.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::NoteRow move_note_to_workspace(api::Context& ctx, const std::string& id,
                                      const std::optional<std::string>& workspace_id) {
  const auto now = now_instant();
  auto row = ctx.deps().db.write([&](soci::session& sql) {
    auto row = owned_note(sql, ctx.user_id(), id);
    if (workspace_id && !store::can_use_workspace(sql, ctx.user_id(), *workspace_id)) {
      throw http::ApiError::not_found("Workspace not found.");
    }
    // The note is already there, so it is returned without a save; the event below is still
    // published.
    if (row.workspace_id == workspace_id) return row;
    row.workspace_id = workspace_id;
    save_note_row(sql, row, now);
    return row;
  });
  ctx.publish(events::scope::notes);
  return row;
}

}  // namespace tuvo::commands
