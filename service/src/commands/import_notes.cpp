/*
 * Stores the notes of an import plan in one write, after an optional wipe, so a note that fails
 * also undoes the wipe.
 */
#include "commands/import_notes.hpp"

#include <nlohmann/json.hpp>

#include "commands/note_rows.hpp"
#include "domain/notes/note_text.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "store/imports.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void import_notes(api::Context& ctx, const domain::imports::NoteImport& plan, bool wipe,
                  ImportProgress& progress) {
  // Gives the total first; each advance() below then counts one note towards it.
  progress.phase("writing", plan.notes.size());
  const std::string now = now_instant();
  ctx.deps().db.write([&](soci::session& sql) {
    if (wipe) store::wipe_notes(sql, ctx.user_id());
    for (const auto& note : plan.notes) {
      store::NoteRow row;
      // The plan brings the ids, whereas create_note mints its own.
      row.id = note.id;
      row.owner_id = ctx.user_id();
      row.title = note.title;
      row.content = note.content;
      row.folder = note.folder;
      row.context_tags = nlohmann::json(domain::notes::clean_labels(note.labels)).dump();
      // Notes without a creation date share the one timestamp taken before the write.
      insert_note_row(sql, row, note.created_at.value_or(now));
      progress.advance();
    }
  });
  ctx.publish(events::scope::notes);
}

}  // namespace tuvo::commands
