/*
 * Stores, looks up and uses up account tokens, which are known here only by their hash. A token
 * counts while used_at is null and expires_at lies after now; looking one up leaves it usable,
 * consuming it does not.
 */
#include "store/account_tokens.hpp"

#include "store/database.hpp"

namespace tuvo::store {

void insert_account_token(soci::session& sql, const std::string& token_hash,
                          const std::string& user_id, const std::string& kind,
                          const std::string& now, const std::string& expires_at) {
  // Unused tokens of this user and kind go first, so the new one replaces them; used rows stay.
  sql << "DELETE FROM account_tokens WHERE user_id = :user AND kind = :kind AND used_at IS NULL",
      soci::use(user_id), soci::use(kind);
  sql << "INSERT INTO account_tokens (token_hash, user_id, kind, created_at, expires_at)"
         " VALUES (:hash, :user, :kind, :now, :expires)",
      soci::use(token_hash), soci::use(user_id), soci::use(kind), soci::use(now),
      soci::use(expires_at);
}

std::optional<std::string> find_account_token_user(soci::session& sql,
                                                   const std::string& token_hash,
                                                   const std::string& kind,
                                                   const std::string& now) {
  std::string user_id;
  // A token whose expires_at equals now no longer counts.
  sql << "SELECT user_id FROM account_tokens WHERE token_hash = :hash AND kind = :kind"
         " AND used_at IS NULL AND expires_at > :now",
      soci::into(user_id), soci::use(token_hash), soci::use(kind), soci::use(now);
  if (!sql.got_data()) return std::nullopt;
  return user_id;
}

std::optional<std::string> consume_account_token(soci::session& sql, const std::string& token_hash,
                                                 const std::string& kind, const std::string& now) {
  // Checking and marking happen in one UPDATE, so of two calls with the same token only one
  // changes the row. Values bind by place, hence now twice.
  soci::statement st =
      (sql.prepare << "UPDATE account_tokens SET used_at = :now WHERE token_hash = :hash"
                      " AND kind = :kind AND used_at IS NULL AND expires_at > :now2",
       soci::use(now), soci::use(token_hash), soci::use(kind), soci::use(now));
  st.execute(true);
  if (affected_rows(st) != 1) return std::nullopt;
  std::string user_id;
  // The UPDATE has already checked kind and expiry; asking for used_at IS NULL again would find
  // nothing.
  sql << "SELECT user_id FROM account_tokens WHERE token_hash = :hash", soci::into(user_id),
      soci::use(token_hash);
  if (!sql.got_data()) return std::nullopt;
  return user_id;
}

}  // namespace tuvo::store
