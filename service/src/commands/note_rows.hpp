#pragma once
// What every note write shares: the derived columns, the version and the links of a saved row,
// the owner's note by id, and following a changed title into the notes that link to it.
#include <string>

#include <soci/soci.h>

#include "store/notes.hpp"

namespace tuvo::commands {

// The owner's note, or 404.
store::NoteRow owned_note(soci::session& sql, const std::string& owner_id, const std::string& id);

// Writes a new row (version 1) with its derived columns, labels and links.
void insert_note_row(soci::session& sql, store::NoteRow& row, const std::string& now);
// Writes a changed row: derived columns again, the version one up, `updated_at` now.
void save_note_row(soci::session& sql, store::NoteRow& row, const std::string& now);

// After `before` was renamed to `after`: rewrites "[[old title]]" in the owner's other notes to
// link to the new title, unless another note still carries the old title (the links are its).
void follow_rename(soci::session& sql, const store::NoteRow& before, const store::NoteRow& after,
                   const std::string& now);

}  // namespace tuvo::commands
