/*
 * Keeps two tables in step: attachments, which belong to a task and an owner, and stored files,
 * which several attachments may share through one storage key. Attachment reads start from one
 * SELECT built out of the record description, add their own conditions and pass through one row
 * reader. Deleting an attachment leaves its file row alone; forget_unreferenced_files later finds
 * the files that nothing points to.
 */
#include "store/attachments.hpp"

#include "records/descriptions.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"

namespace tuvo::store {

namespace {

// When run() answers true the first row has already been fetched, hence the do loop: calling
// fetch() before the first take() would skip that row. No match gives an empty vector.
std::vector<AttachmentRow> read(soci::session& sql, Query& q) {
  std::vector<AttachmentRow> out;
  RowReader<AttachmentRow> reader(records::attachment_description());
  soci::statement st(sql);
  reader.bind(st);
  if (run(st, q)) {
    do {
      reader.take(out.emplace_back());
    } while (st.fetch());
  }
  return out;
}

Query select_attachments() {
  // Built once and reused by later calls; each call copies it into a new Query, so added
  // conditions never pile up.
  static const std::string text =
      "SELECT " + select_list(records::attachment_description(), "a") + " FROM task_attachments a";
  Query q;
  q << text;
  return q;
}

// Takes the vector by value so that the row can be moved out instead of copied.
std::optional<AttachmentRow> first(std::vector<AttachmentRow> rows) {
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace

void insert_attachment(soci::session& sql, const AttachmentRow& row) {
  insert_row(sql, records::attachment_description(), "task_attachments", row);
}

std::optional<AttachmentRow> find_attachment(soci::session& sql, const std::string& id) {
  Query q = select_attachments();
  q << " WHERE a.id = " << q.text(id);
  return first(read(sql, q));
}

std::optional<AttachmentRow> find_owned_attachment(soci::session& sql, const std::string& owner_id,
                                                   const std::string& id) {
  Query q = select_attachments();
  // Another owner's attachment gives the same empty answer as an id that does not exist.
  q << " WHERE a.id = " << q.text(id) << " AND a.owner_id = " << q.text(owner_id);
  return first(read(sql, q));
}

std::vector<AttachmentRow> attachments_of_task(soci::session& sql, const std::string& owner_id,
                                               const std::string& task_id) {
  Query q = select_attachments();
  q << " WHERE a.task_id = " << q.text(task_id) << " AND a.owner_id = " << q.text(owner_id)
    << " ORDER BY a.created_at, a.id";
  return read(sql, q);
}

// An unknown id or a different owner deletes nothing and raises no error.
void delete_attachment(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM task_attachments WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

// A key that is already recorded keeps its first size and created_at.
void remember_file(soci::session& sql, const std::string& key, long long size_bytes,
                   const std::string& now) {
  sql << "INSERT INTO attachment_files (storage_key, size_bytes, created_at)"
         " VALUES (:k, :s, :c) ON CONFLICT (storage_key) DO NOTHING",
      soci::use(key), soci::use(size_bytes), soci::use(now);
}

bool file_known(soci::session& sql, const std::string& key) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM attachment_files WHERE storage_key = :k", soci::into(count),
      soci::use(key);
  return count > 0;
}

// A file shared by two attachments stays while either remains and is returned once both are gone.
// A NULL thumb_key equals no key, so attachments without a preview do not affect the second test.
// Run it in a write transaction, so that no other writer can add a reference between the SELECT
// and the deletes.
std::vector<std::string> forget_unreferenced_files(soci::session& sql) {
  std::vector<std::string> keys;
  std::string key;
  soci::statement st =
      (sql.prepare << "SELECT f.storage_key FROM attachment_files f WHERE NOT EXISTS"
                      " (SELECT 1 FROM task_attachments a WHERE a.storage_key = f.storage_key)"
                      " AND NOT EXISTS"
                      " (SELECT 1 FROM task_attachments t WHERE t.thumb_key = f.storage_key)",
       soci::into(key));
  st.execute();
  while (st.fetch()) keys.push_back(key);
  // Deletes start only after the SELECT has been read to its end, so the table does not change
  // under an open cursor.
  for (const auto& k : keys) {
    sql << "DELETE FROM attachment_files WHERE storage_key = :k", soci::use(k);
  }
  return keys;
}

}  // namespace tuvo::store
