#pragma once
// The `notes` table with its labels (`note_labels`) and wikilinks (`note_links`).
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/notes/note_text.hpp"

namespace tuvo::store {

struct NoteRow {
  std::string id;
  std::string owner_id;
  std::optional<std::string> workspace_id;  // null: the owner's personal workspace
  std::string title;
  std::string title_key;  // lower-cased title, for resolving links
  std::string content;
  std::string excerpt;
  std::string folder;               // "/"-separated; "" = unfiled
  std::string context_tags = "[]";  // JSON array text
  bool is_archived = false;
  long long version = 1;
  std::string created_at;
  std::string updated_at;
  // What the reader may do; notes are read by their owners here.
  bool shared = false;
  std::string access = "owner";
  std::optional<std::string> shared_by;
};

struct NoteFilter {
  bool archived = false;
  std::optional<std::string> folder;  // at or under this path
  std::optional<std::string> label;   // carries this label (without regard to case)
  std::optional<std::string> text;    // occurs in the title or the body (without regard to case)
};

// The vault rows (no bodies), most recently changed first.
std::vector<NoteRow> note_summaries(soci::session& sql, const std::string& owner_id,
                                    const NoteFilter& filter);
// Whole notes of the owner, most recently changed first (the export).
std::vector<NoteRow> notes_of_owner(soci::session& sql, const std::string& owner_id);
std::optional<NoteRow> find_note(soci::session& sql, const std::string& owner_id,
                                 const std::string& id);
// Every note (archived ones too) whose folder is `path` or lies under it.
std::vector<NoteRow> notes_in_folder(soci::session& sql, const std::string& owner_id,
                                     const std::string& path);
// The ids of the notes with a wikilink labelled `label_key` (lower-cased) and no target.
std::vector<std::string> notes_linking_by_title(soci::session& sql, const std::string& owner_id,
                                                const std::string& label_key);
// Every title of the owner's notes.
std::vector<std::string> note_titles(soci::session& sql, const std::string& owner_id);
// How many of the owner's notes other than `except_id` have this title key.
int count_notes_titled(soci::session& sql, const std::string& owner_id,
                       const std::string& title_key, const std::string& except_id);

// Inserts or rewrites the row with its labels and links (the derived columns as given).
void insert_note(soci::session& sql, const NoteRow& row,
                 const std::vector<domain::notes::Wikilink>& links);
void update_note(soci::session& sql, const NoteRow& row,
                 const std::vector<domain::notes::Wikilink>& links);
void delete_note(soci::session& sql, const std::string& owner_id, const std::string& id);

}  // namespace tuvo::store
