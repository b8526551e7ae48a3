/*
 * Consumes a "verify" token by its digest and marks its user's e-mail verified, both inside one
 * write callback and with the same instant; when no token is consumed, no user is changed.
 */
#include "commands/accounts.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::optional<std::string> verify_email(store::Database& db, const std::string& token_digest) {
  const auto now = now_instant();
  return db.write([&](soci::session& sql) -> std::optional<std::string> {
    auto id = store::consume_account_token(sql, token_digest, "verify", now);
    if (id) store::set_email_verified(sql, *id, true, now);
    return id;
  });
}

}  // namespace tuvo::commands
