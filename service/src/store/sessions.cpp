/*
 * Stores sessions, which are looked up by token digest and afterwards extended by id. Timestamps
 * are supplied by the caller as strings, and nothing here reads the clock.
 */
#include "store/sessions.hpp"

#include "store/database.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

void insert_session(soci::session& sql, const std::string& id, const std::string& token_hash,
                    const std::string& user_id, const std::string& now,
                    const std::string& expires_at) {
  // There are six placeholders and each needs its own bound element, so now is bound twice and
  // created_at starts equal to last_seen_at.
  sql << "INSERT INTO sessions (id, token_hash, user_id, created_at, expires_at, last_seen_at)"
         " VALUES (:id, :hash, :user, :now, :expires, :now2)",
      soci::use(id), soci::use(token_hash), soci::use(user_id), soci::use(now),
      soci::use(expires_at), soci::use(now);
}

// The left join keeps a session whose user row is gone: u.id is then NULL and user_exists is
// false, where an inner join would report no session at all. Expiry is not tested here; the caller
// gets expires_at to compare.
std::optional<SessionRow> find_session(soci::session& sql, const std::string& token_hash) {
  SessionRow row;
  NullableText user;
  sql << "SELECT s.id, s.user_id, s.expires_at, u.id FROM sessions s"
         " LEFT JOIN users u ON u.id = s.user_id WHERE s.token_hash = :hash",
      soci::into(row.id), soci::into(row.user_id), soci::into(row.expires_at),
      soci::into(user.value, user.ind), soci::use(token_hash);
  if (!sql.got_data()) return std::nullopt;
  row.user_exists = user.get().has_value();
  return row;
}

void extend_session(soci::session& sql, const std::string& id, const std::string& expires_at,
                    const std::string& now) {
  sql << "UPDATE sessions SET expires_at = :expires, last_seen_at = :now WHERE id = :id",
      soci::use(expires_at), soci::use(now), soci::use(id);
}

void delete_session(soci::session& sql, const std::string& token_hash) {
  sql << "DELETE FROM sessions WHERE token_hash = :hash", soci::use(token_hash);
}

std::vector<std::string> delete_user_sessions(soci::session& sql, const std::string& user_id,
                                              const std::string& keep_id) {
  std::vector<std::string> ids;
  {
    // The ids are collected before the delete, while the rows can still be queried. The inner
    // scope closes this select before the same connection runs the delete, and both use the same
    // condition so that the list matches what is removed.
    soci::rowset<std::string> rows =
        (sql.prepare << "SELECT id FROM sessions WHERE user_id = :user AND id <> :keep",
         soci::use(user_id), soci::use(keep_id));
    for (const auto& id : rows) ids.push_back(id);
  }
  sql << "DELETE FROM sessions WHERE user_id = :user AND id <> :keep", soci::use(user_id),
      soci::use(keep_id);
  return ids;
}

long long delete_expired_sessions(soci::session& sql, const std::string& now) {
  // A named statement is used because affected_rows needs its handle after execution. A session
  // expiring exactly at now is removed too.
  soci::statement st =
      (sql.prepare << "DELETE FROM sessions WHERE expires_at <= :now", soci::use(now));
  st.execute(true);
  return affected_rows(st);
}

}  // namespace tuvo::store
