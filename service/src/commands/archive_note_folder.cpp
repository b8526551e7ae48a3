/*
 * Sets or clears the archived flag on a folder's notes in one write and returns how many changed.
 */
#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

int archive_note_folder(api::Context& ctx, const std::string& folder, bool archived) {
  const auto now = now_instant();
  const int changed = ctx.deps().db.write([&](soci::session& sql) {
    int count = 0;
    for (auto& row : store::notes_in_folder(sql, ctx.user_id(), folder)) {
      // Notes already in the wanted state are neither saved nor counted, so a repeated call
      // returns 0 and publishes nothing.
      if (row.is_archived == archived) continue;
      row.is_archived = archived;
      save_note_row(sql, row, now);
      ++count;
    }
    return count;
  });
  if (changed > 0) ctx.publish(events::scope::notes);
  return changed;
}

}  // namespace tuvo::commands
