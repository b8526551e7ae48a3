/*
 * Moves the user's notes at or under one folder path to another path in a single write. Each note
 * goes through save_note_row, so its version rises; equal paths return early and spare the notes
 * that bump.
 */
#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "domain/notes/note_text.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

int rename_note_folder(api::Context& ctx, const std::string& from, const std::string& to) {
  if (from == to) return 0;
  const auto now = now_instant();
  const int changed = ctx.deps().db.write([&](soci::session& sql) {
    int count = 0;
    for (auto& row : store::notes_in_folder(sql, ctx.user_id(), from)) {
      row.folder = domain::notes::rebase_folder(row.folder, from, to);
      save_note_row(sql, row, now);
      ++count;
    }
    return count;
  });
  if (changed > 0) ctx.publish(events::scope::notes);
  return changed;
}

}  // namespace tuvo::commands
