/*
 * Mints a random token, hands the store only its SHA-256 hash with the user, kind and expiry, and
 * returns the plain token, which can't be worked out again from the stored row.
 */
#include "commands/accounts.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::string issue_account_token(store::Database& db, const std::string& user_id,
                                const std::string& kind, std::chrono::seconds lifetime) {
  const std::string token = random_token(32);
  const std::string hash = sha256_hex(token);
  const auto now = Clock::now();
  const std::string now_text = format_instant(now);
  const std::string expires = format_instant(now + lifetime);
  db.write([&](soci::session& sql) {
    store::insert_account_token(sql, hash, user_id, kind, now_text, expires);
  });
  return token;
}

}  // namespace tuvo::commands
