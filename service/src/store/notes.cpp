/*
 * Reads and writes notes through SOCI. Selects of whole note rows go through one path:
 * select_notes opens the query, the caller appends a WHERE that names the owner, and read runs it
 * and collects the rows. The description given to select_notes must be the one given to read,
 * since one lays out the columns and the other receives them. insert_note and update_note write
 * the row first, then rebuild its label and link rows, which the label filter and the link lookup
 * query.
 */
#include "store/notes.hpp"

#include <nlohmann/json.hpp>

#include "records/descriptions.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"
#include "util/text.hpp"

namespace tuvo::store {

namespace {

// The reader's buffers are bound before the query runs, and each take() moves what they hold into
// a new row. When run() answers true the first row is already in the buffers, hence do/while:
// fetching first would skip it. No match gives an empty vector.
template <class Record>
std::vector<NoteRow> read(soci::session& sql, Query& q, const Record& record) {
  std::vector<NoteRow> out;
  RowReader<NoteRow> reader(record);
  soci::statement st(sql);
  reader.bind(st);
  if (run(st, q)) {
    do {
      reader.take(out.emplace_back());
    } while (st.fetch());
  }
  return out;
}

Query select_notes(const records::Record<NoteRow>& record) {
  Query q;
  q << "SELECT " << select_list(record, "n") << " FROM notes n";
  return q;
}

// A LIKE pattern matching `text` anywhere, with its own wildcards escaped ("\" escapes).
std::string contains_pattern(std::string_view text) {
  std::string out = "%";
  for (char c : to_lower_ascii(text)) {
    // The backslash is escaped too, or one in the search text would change the meaning of the
    // character after it. "50%_A" becomes "%50\%\_a%". Callers must add ESCAPE '\' and compare
    // against a lower-cased column, because the pattern is lower-cased.
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// Matches what lies strictly below the folder: "a_b" gives "a\_b/%", which covers "a_b/c" but
// neither "a_b" itself nor "a_bc". Callers therefore add an equality test for the folder.
std::string folder_prefix_pattern(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "/%";
}

// Replaces the note's label and link rows as a whole, so entries gone from the note vanish without
// a comparison. It opens no transaction itself; the deletes and inserts are atomic only within one
// held by the caller.
void write_labels_and_links(soci::session& sql, const NoteRow& row,
                            const std::vector<domain::notes::Wikilink>& links) {
  sql << "DELETE FROM note_labels WHERE note_id = :id", soci::use(row.id);
  sql << "DELETE FROM note_links WHERE note_id = :id", soci::use(row.id);
  std::vector<std::string> keys;
  // Parsing with exceptions off yields a discarded value for malformed JSON. That is no array, so
  // the note simply ends up without labels.
  const auto tags = nlohmann::json::parse(row.context_tags, nullptr, false);
  if (tags.is_array()) {
    for (const auto& tag : tags) {
      if (!tag.is_string()) continue;
      const auto& label = tag.get_ref<const std::string&>();
      auto key = to_lower_ascii(label);
      // Labels that differ only in ASCII case count as one, and the first spelling is kept:
      // ["Work", "work"] stores the label "Work" with the key "work".
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      sql << "INSERT INTO note_labels (note_id, owner_id, label, label_key)"
             " VALUES (:n, :o, :l, :k)",
          soci::use(row.id), soci::use(row.owner_id), soci::use(label), soci::use(key);
      keys.push_back(std::move(key));
    }
  }
  // Links are distinct by label key and target together, so the same label pointing at two targets
  // keeps both rows, while an exact repeat is written once.
  std::vector<std::pair<std::string, std::string>> seen;
  for (const auto& link : links) {
    std::pair<std::string, std::string> entry{domain::notes::title_key(link.label), link.target};
    if (std::find(seen.begin(), seen.end(), entry) != seen.end()) continue;
    sql << "INSERT INTO note_links (note_id, owner_id, label_key, target_id)"
           " VALUES (:n, :o, :k, :t)",
        soci::use(row.id), soci::use(row.owner_id), soci::use(entry.first), soci::use(entry.second);
    seen.push_back(std::move(entry));
  }
}

}  // namespace

std::vector<NoteRow> note_summaries(soci::session& sql, const std::string& owner_id,
                                    const NoteFilter& filter) {
  Query q = select_notes(records::note_summary_description());
  q << " WHERE n.owner_id = " << q.text(owner_id)
    << " AND n.is_archived = " << q.integer(filter.archived ? 1 : 0);
  if (filter.folder) {
    q << " AND (n.folder = " << q.text(*filter.folder) << " OR n.folder LIKE "
      << q.text(folder_prefix_pattern(*filter.folder)) << " ESCAPE '\\')";
  }
  if (filter.label) {
    // EXISTS keeps one row per note, where a join could repeat it. The label is folded like
    // label_key was when stored.
    q << " AND EXISTS (SELECT 1 FROM note_labels l WHERE l.note_id = n.id AND l.label_key = "
      << q.text(to_lower_ascii(trim(*filter.label))) << ")";
  }
  if (filter.text) {
    // Text that trims to nothing gives "%%", which filters out no note that has a title.
    const auto pattern = contains_pattern(trim(*filter.text));
    q << " AND (LOWER(n.title) LIKE " << q.text(pattern) << " ESCAPE '\\' OR LOWER(n.content) LIKE "
      << q.text(pattern) << " ESCAPE '\\')";
  }
  // The id settles ties between equal update times, so the order is stable from one call to the
  // next.
  q << " ORDER BY n.updated_at DESC, n.id";
  return read(sql, q, records::note_summary_description());
}

std::vector<NoteRow> notes_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q = select_notes(records::note_description());
  q << " WHERE n.owner_id = " << q.text(owner_id) << " ORDER BY n.updated_at DESC, n.id";
  return read(sql, q, records::note_description());
}

std::optional<NoteRow> find_note(soci::session& sql, const std::string& owner_id,
                                 const std::string& id) {
  Query q = select_notes(records::note_description());
  // The owner is part of the condition, so another owner's note gives nullopt just as an unknown
  // id does.
  q << " WHERE n.id = " << q.text(id) << " AND n.owner_id = " << q.text(owner_id);
  auto rows = read(sql, q, records::note_description());
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::vector<NoteRow> notes_in_folder(soci::session& sql, const std::string& owner_id,
                                     const std::string& path) {
  Query q = select_notes(records::note_description());
  q << " WHERE n.owner_id = " << q.text(owner_id) << " AND (n.folder = " << q.text(path)
    << " OR n.folder LIKE " << q.text(folder_prefix_pattern(path)) << " ESCAPE '\\')"
    << " ORDER BY n.updated_at DESC, n.id";
  return read(sql, q, records::note_description());
}

std::vector<std::string> notes_linking_by_title(soci::session& sql, const std::string& owner_id,
                                                const std::string& label_key) {
  std::vector<std::string> out;
  std::string id;
  // SOCI writes each fetched id into the same variable, so it has to outlive the statement, and
  // push_back copies it before the next fetch.
  soci::statement st = (sql.prepare << "SELECT DISTINCT note_id FROM note_links WHERE owner_id = :o"
                                       " AND label_key = :k AND target_id = '' ORDER BY note_id",
                        soci::into(id), soci::use(owner_id), soci::use(label_key));
  st.execute();
  while (st.fetch()) out.push_back(id);
  return out;
}

std::vector<std::string> note_titles(soci::session& sql, const std::string& owner_id) {
  std::vector<std::string> out;
  std::string title;
  soci::statement st = (sql.prepare << "SELECT title FROM notes WHERE owner_id = :o",
                        soci::into(title), soci::use(owner_id));
  st.execute();
  while (st.fetch()) out.push_back(title);
  return out;
}

// Compares with the stored key, so `title_key` must already be folded the same way. Passing a
// note's own id as `except_id` keeps it from counting as its own duplicate.
int count_notes_titled(soci::session& sql, const std::string& owner_id,
                       const std::string& title_key, const std::string& except_id) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM notes WHERE owner_id = :o AND title_key = :k AND id <> :id",
      soci::into(count), soci::use(owner_id), soci::use(title_key), soci::use(except_id);
  return count;
}

void insert_note(soci::session& sql, const NoteRow& row,
                 const std::vector<domain::notes::Wikilink>& links) {
  insert_row(sql, records::note_description(), "notes", row);
  write_labels_and_links(sql, row, links);
}

// The labels come from row.context_tags but the links from the argument, so both must reflect the
// new content; an empty `links` removes the stored ones.
void update_note(soci::session& sql, const NoteRow& row,
                 const std::vector<domain::notes::Wikilink>& links) {
  update_row(sql, records::note_description(), "notes", row);
  write_labels_and_links(sql, row, links);
}

// An id that is unknown or belongs to another owner deletes nothing and raises no error.
void delete_note(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM notes WHERE id = :id AND owner_id = :o", soci::use(id), soci::use(owner_id);
}

}  // namespace tuvo::store
