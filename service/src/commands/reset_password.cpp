/*
 * Spends a reset token and stores the new password hash in one transaction, then ends the user's
 * sessions once that has committed. When the token yields no user, nothing more is written and the
 * caller gets nothing.
 */
#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "events/events.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::optional<std::string> reset_password(store::Database& db, auth::Sessions& sessions,
                                          events::Events& events, const std::string& token_digest,
                                          const std::string& hash) {
  const auto now = now_instant();
  const auto user_id = db.write([&](soci::session& sql) -> std::optional<std::string> {
    auto id = store::consume_account_token(sql, token_digest, "reset", now);
    if (!id) return std::nullopt;
    store::set_password_hash(sql, *id, hash, now);
    // A completed reset also marks the address verified, even if it wasn't before.
    store::set_email_verified(sql, *id, true, now);
    return id;
  });
  // Whoever knew the old password is signed out everywhere.
  if (user_id) {
    for (const auto& id : sessions.end_all(*user_id)) events.close_session(id);
  }
  return user_id;
}

}  // namespace tuvo::commands
