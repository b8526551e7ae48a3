/*
 * Stores an already computed password hash for a user, with the current time, in a write of its
 * own.
 */
#include "commands/accounts.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void rehash_password(store::Database& db, const std::string& user_id, const std::string& hash) {
  const auto now = now_instant();
  db.write([&](soci::session& sql) { store::set_password_hash(sql, user_id, hash, now); });
}

}  // namespace tuvo::commands
