/*
 * Saves a day's journal and handoff as a note, then records that note in the day's shutdown row. A
 * day saved before has its entry appended to the same note; otherwise a new note is made. The row
 * comes last because it needs the note's id.
 */
#include "commands/notes.hpp"
#include "commands/planning.hpp"
#include "store/database.hpp"
#include "store/notes.hpp"
#include "store/shutdowns.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::NoteRow save_shutdown_note(api::Context& ctx, const ShutdownNote& input) {
  const std::string& user = ctx.user_id();
  const std::string day = domain::formatLocalDay(input.day);
  struct Seen {
    std::optional<store::ShutdownRow> shutdown;
    std::optional<store::NoteRow> note;
  };
  const auto seen = ctx.deps().db.read([&](soci::session& sql) {
    Seen s{store::find_shutdown(sql, user, day), std::nullopt};
    // The row may point to a note that is no longer found; a new one is then created and the row
    // repointed.
    if (s.shutdown && s.shutdown->note_id)
      s.note = store::find_note(sql, user, *s.shutdown->note_id);
    return s;
  });

  const domain::ShutdownEntry entry{input.journal, input.handoff};
  store::NoteRow note;
  if (seen.note) {
    NoteChanges changes;
    changes.content = domain::appendShutdownEntry(seen.note->content, entry);
    // The new text was built on this version, so the update is given it as its base.
    changes.base_version = seen.note->version;
    // An entry that adds nothing skips the update.
    note = *changes.content == seen.note->content ? *seen.note
                                                  : update_note(ctx, seen.note->id, changes);
  } else {
    NoteDraft draft;
    draft.title = domain::shutdownNoteTitle(input.day);
    draft.content = domain::shutdownNoteBody(entry, input.completed, input.slipped);
    draft.folder = std::string(domain::kShutdownFolder);
    draft.labels = {std::string(domain::kShutdownLabel)};
    note = create_note(ctx, draft);
  }

  store::ShutdownRow row;
  row.user_id = user;
  row.day = day;
  row.note_id = note.id;
  // An empty handoff keeps the earlier one: saving "Call Ann" and later "" leaves "Call Ann".
  row.handoff = !input.handoff.empty() ? std::optional(input.handoff)
                : seen.shutdown        ? seen.shutdown->handoff
                                       : std::nullopt;
  row.saved_at = now_instant();
  ctx.deps().db.write([&](soci::session& sql) { store::put_shutdown(sql, row); });
  return note;
}

}  // namespace tuvo::commands
