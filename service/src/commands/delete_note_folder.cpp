/*
 * Clears a folder by deleting its notes or moving them towards the parent folder, and answers how
 * many were changed.
 */
#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "domain/notes/note_text.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

int delete_note_folder(api::Context& ctx, const std::string& folder, bool delete_notes,
                       bool only_archived) {
  const auto now = now_instant();
  const auto parent = domain::notes::parent_folder(folder);
  const int changed = ctx.deps().db.write([&](soci::session& sql) {
    int count = 0;
    for (auto& row : store::notes_in_folder(sql, ctx.user_id(), folder)) {
      // With only_archived set, the other notes stay where they are and are not counted.
      if (only_archived && !row.is_archived) continue;
      if (delete_notes) {
        store::delete_note(sql, row.owner_id, row.id);
      } else {
        // Starts from the note's own folder; the new one is saved with the timestamp shared by the
        // whole run.
        row.folder = domain::notes::rebase_folder(row.folder, folder, parent);
        save_note_row(sql, row, now);
      }
      ++count;
    }
    return count;
  });
  // An empty folder, or one where the filter skipped the lot, publishes nothing.
  if (changed > 0) ctx.publish(events::scope::notes);
  return changed;
}

}  // namespace tuvo::commands
