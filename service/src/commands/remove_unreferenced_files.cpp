/*
 * Removes stored attachment files in two steps: those whose rows have lost their last reference,
 * and files on disk that no row knows. Each step works under the storage's write lock.
 */
#include "commands/remove_unreferenced_files.hpp"

#include <mutex>
#include <system_error>

#include "files/attachment_storage.hpp"
#include "store/attachments.hpp"
#include "store/database.hpp"

namespace tuvo::api {

std::size_t remove_unreferenced_files(store::Database& db,
                                      const files::AttachmentStorage& storage) {
  const std::lock_guard lock(storage.write_lock());
  const auto keys =
      db.write([](soci::session& sql) { return store::forget_unreferenced_files(sql); });
  // The rows are already forgotten here, so a crash midway leaves stray files for
  // remove_stray_files and not rows without a file.
  for (const auto& key : keys) storage.blobs().remove(key);
  return keys.size();
}

std::size_t remove_stray_files(store::Database& db, const files::AttachmentStorage& storage,
                               std::chrono::seconds grace) {
  // Runs before the lock below, since it takes the same lock itself.
  std::size_t removed = remove_unreferenced_files(db, storage);
  const std::lock_guard lock(storage.write_lock());
  const auto entries =
      storage.blobs().entries_before(std::filesystem::file_time_type::clock::now() - grace);
  for (const auto& entry : entries) {
    // An entry without a key cannot match a row, so it goes without a lookup.
    const bool known = !entry.key.empty() && db.read([&](soci::session& sql) {
      return store::file_known(sql, entry.key);
    });
    if (known) continue;
    std::error_code ec;
    if (std::filesystem::remove(entry.path, ec)) ++removed;
  }
  return removed;
}

}  // namespace tuvo::api
