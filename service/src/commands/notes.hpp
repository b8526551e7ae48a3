#pragma once
// The note writes, one file each. Every write runs in its own transaction, bumps the `version` of
// each note it changes and tells the user's windows (scope "notes") once it has committed.
//
// Titles and links: a note created with an empty title gets a unique "Untitled N". When a note's
// title changes, the notes that link to it by its old title ("[[Old title]]") are rewritten to
// link to the new one, so links keep working; links naming the note's id need no change.
//
// Versions: a save that carries the version it was based on is refused when the note has changed
// since (409 "NOTE_CONFLICT" with the current note as `details.note`), so a device never
// overwrites a change it has not seen; a save without one applies as it is (folder moves,
// archive and restore replayed from an offline queue).
#include <optional>
#include <string>
#include <vector>

#include "api_core/context.hpp"
#include "store/notes.hpp"

namespace tuvo::commands {

struct NoteDraft {
  std::string title;
  std::string content;
  std::string folder;
  std::vector<std::string> labels;
  std::optional<std::string> workspace_id;
};
store::NoteRow create_note(api::Context& ctx, const NoteDraft& draft);

struct NoteChanges {
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::string> folder;
  std::optional<std::vector<std::string>> labels;
  std::optional<bool> is_archived;
  std::optional<long long> base_version;
};
store::NoteRow update_note(api::Context& ctx, const std::string& id, const NoteChanges& changes);

void delete_note(api::Context& ctx, const std::string& id);

// `workspace_id` null: the personal workspace.
store::NoteRow move_note_to_workspace(api::Context& ctx, const std::string& id,
                                      const std::optional<std::string>& workspace_id);

// Folder operations act on every note at or under the path and answer how many they changed.
int rename_note_folder(api::Context& ctx, const std::string& from, const std::string& to);
int archive_note_folder(api::Context& ctx, const std::string& folder, bool archived);
// `delete_notes` false keeps the notes, filed where the folder was (under its parent);
// `only_archived` limits the operation to the archived notes (the archive's "delete").
int delete_note_folder(api::Context& ctx, const std::string& folder, bool delete_notes,
                       bool only_archived);

}  // namespace tuvo::commands
