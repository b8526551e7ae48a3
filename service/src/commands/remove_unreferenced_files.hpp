#pragma once
// Removing the stored attachment files nothing refers to any more: after an attachment, a task
// (with its subtasks), a list or an account has been deleted (their attachment rows go by the
// foreign keys' cascade), and from the janitor.
#include <chrono>
#include <cstddef>

namespace tuvo::store {
class Database;
}
namespace tuvo::files {
class AttachmentStorage;
}

namespace tuvo::api {

// Forgets and removes every stored file no attachment refers to; answers how many went. Call it
// after the delete has committed, outside any transaction.
std::size_t remove_unreferenced_files(store::Database& db, const files::AttachmentStorage& storage);

// Also removes files in the folder that no row knows about (left by a crash between a file's
// write and its commit) and leftover temporary files, when last written more than `grace` ago.
std::size_t remove_stray_files(store::Database& db, const files::AttachmentStorage& storage,
                               std::chrono::seconds grace);

}  // namespace tuvo::api
