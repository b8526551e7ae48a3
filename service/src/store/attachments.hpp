#pragma once
// The `task_attachments` table and the files behind it (`attachment_files`, one row per stored
// file, by the SHA-256 of its bytes).
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct AttachmentRow {
  std::string id;
  std::string task_id;
  std::string owner_id;
  std::string file_name;
  std::string mime_type;
  long long size_bytes = 0;
  std::string storage_key;
  std::optional<std::string> thumb_key;
  std::optional<std::string> thumb_mime_type;
  std::optional<long long> width;
  std::optional<long long> height;
  std::string created_at;
  // The addresses of the file and its preview; made by the reader, never stored.
  std::string url;
  std::string thumb_url;
};

void insert_attachment(soci::session& sql, const AttachmentRow& row);
// Any account's attachment (for the file addresses, which carry their own permission).
std::optional<AttachmentRow> find_attachment(soci::session& sql, const std::string& id);
std::optional<AttachmentRow> find_owned_attachment(soci::session& sql, const std::string& owner_id,
                                                   const std::string& id);
// The task's attachments, oldest first.
std::vector<AttachmentRow> attachments_of_task(soci::session& sql, const std::string& owner_id,
                                               const std::string& task_id);
void delete_attachment(soci::session& sql, const std::string& owner_id, const std::string& id);

// Records a stored file (once per key).
void remember_file(soci::session& sql, const std::string& key, long long size_bytes,
                   const std::string& now);
bool file_known(soci::session& sql, const std::string& key);
// Forgets every stored file no attachment refers to (as the file or its preview) and answers
// their keys, so the caller removes the bytes once the transaction has committed.
std::vector<std::string> forget_unreferenced_files(soci::session& sql);

}  // namespace tuvo::store
