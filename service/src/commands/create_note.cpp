/*
 * Prepares a note row with a normalized folder and its cleaned labels as JSON text, then settles
 * workspace and title inside the write before insert_note_row stores it. The lambda fills the row
 * by reference, so the answer carries both.
 */
#include <nlohmann/json.hpp>

#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "domain/notes/note_text.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::NoteRow create_note(api::Context& ctx, const NoteDraft& draft) {
  store::NoteRow row;
  row.id = new_uuid();
  row.owner_id = ctx.user_id();
  row.title = draft.title;
  row.content = draft.content;
  row.folder = domain::notes::normalize_folder(draft.folder);
  row.context_tags = nlohmann::json(domain::notes::clean_labels(draft.labels)).dump();
  const auto now = now_instant();
  ctx.deps().db.write([&](soci::session& sql) {
    // A draft without a workspace skips the check and leaves the row's workspace unset.
    if (draft.workspace_id) {
      if (!store::can_use_workspace(sql, row.owner_id, *draft.workspace_id)) {
        throw http::ApiError::not_found("Workspace not found.");
      }
      row.workspace_id = draft.workspace_id;
    }
    if (row.title.empty()) {
      // The fallback title depends on the titles the owner already has, so it is chosen in the
      // same write as the insert.
      row.title = domain::notes::untitled_title(store::note_titles(sql, row.owner_id));
    }
    insert_note_row(sql, row, now);
  });
  ctx.publish(events::scope::notes);
  return row;
}

}  // namespace tuvo::commands
