/*
 * Saves changes to a note, guarding against overwriting another device's edit. The version check,
 * the comparison with the stored values, the save and the follow-up for a rename share one
 * transaction, so they all see the same row.
 */
#include <nlohmann/json.hpp>

#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "domain/notes/note_text.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::NoteRow update_note(api::Context& ctx, const std::string& id, const NoteChanges& changes) {
  const auto now = now_instant();
  auto row = ctx.deps().db.write([&](soci::session& sql) {
    auto row = owned_note(sql, ctx.user_id(), id);
    // A client that edited version 3 while the row is at 4 gets the conflict with the current note
    // attached. Without a base version the check is skipped and the save overwrites.
    if (changes.base_version && *changes.base_version != row.version) {
      throw http::ApiError(409, "NOTE_CONFLICT", "This note was changed on another device.",
                           {{"note", records::to_json(records::note_description(), row)}});
    }
    const auto before = row;
    if (changes.title) row.title = *changes.title;
    if (changes.content) row.content = *changes.content;
    if (changes.folder) row.folder = domain::notes::normalize_folder(*changes.folder);
    if (changes.labels) {
      row.context_tags = nlohmann::json(domain::notes::clean_labels(*changes.labels)).dump();
    }
    if (changes.is_archived) row.is_archived = *changes.is_archived;
    // Compared after the folder and labels are normalized, so input that differs only in what
    // normalizing removes counts as unchanged.
    const bool same = row.title == before.title && row.content == before.content &&
                      row.folder == before.folder && row.context_tags == before.context_tags &&
                      row.is_archived == before.is_archived;
    if (same) return row;  // a repeated save changes nothing, not even the version
    save_note_row(sql, row, now);
    // Needs both states of the note, which is why `before` is copied ahead of the patch.
    follow_rename(sql, before, row, now);
    return row;
  });
  ctx.publish(events::scope::notes);
  return row;
}

}  // namespace tuvo::commands
