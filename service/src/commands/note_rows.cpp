/*
 * Writes note rows so that title key, excerpt and links are worked out afresh from the title and
 * content on each insert and save. Both writers change the caller's row in place, so its version
 * and dates are current afterwards. follow_rename saves the linking notes through save_note_row,
 * so each note it rewrites gets a new version too.
 */
#include "commands/note_rows.hpp"

#include "domain/notes/note_text.hpp"
#include "http/api_error.hpp"

namespace tuvo::commands {

namespace {

void derive(store::NoteRow& row) {
  row.title_key = domain::notes::title_key(row.title);
  row.excerpt = domain::notes::excerpt_of(row.content);
}

}  // namespace

store::NoteRow owned_note(soci::session& sql, const std::string& owner_id, const std::string& id) {
  auto row = store::find_note(sql, owner_id, id);
  if (!row) throw http::ApiError::not_found("Note not found.");
  return std::move(*row);
}

void insert_note_row(soci::session& sql, store::NoteRow& row, const std::string& now) {
  derive(row);
  row.version = 1;
  row.created_at = now;
  row.updated_at = now;
  store::insert_note(sql, row, domain::notes::wikilinks_in(row.content));
}

void save_note_row(soci::session& sql, store::NoteRow& row, const std::string& now) {
  derive(row);
  row.version += 1;
  row.updated_at = now;
  store::update_note(sql, row, domain::notes::wikilinks_in(row.content));
}

void follow_rename(soci::session& sql, const store::NoteRow& before, const store::NoteRow& after,
                   const std::string& now) {
  const auto old_key = domain::notes::title_key(before.title);
  // The keys are compared, not the titles, so a retitling that leaves the key the same rewrites
  // nothing.
  if (old_key.empty() || old_key == domain::notes::title_key(after.title)) return;
  if (store::count_notes_titled(sql, after.owner_id, old_key, after.id) > 0) return;
  // The renamed note's own id is passed to leave it out of the count; otherwise the new title
  // would never look unique.
  const bool unique =
      store::count_notes_titled(sql, after.owner_id, domain::notes::title_key(after.title),
                                after.id) == 0;
  const auto link = domain::notes::wikilink_to(after.title, after.id, unique);
  for (const auto& id : store::notes_linking_by_title(sql, after.owner_id, old_key)) {
    auto row = store::find_note(sql, after.owner_id, id);
    if (!row) continue;
    auto content = domain::notes::retitle_wikilinks(row->content, before.title, link);
    // Unchanged content is not saved: a save raises the version, and a device still working from
    // the older one would then be refused with a conflict.
    if (content == row->content) continue;
    row->content = std::move(content);
    save_note_row(sql, *row, now);
  }
}

}  // namespace tuvo::commands
