/*
 * Looks up and records which user an outside account belongs to; provider and subject together
 * name the account.
 */
#include "store/identities.hpp"

namespace tuvo::store {

std::optional<std::string> find_identity_user(soci::session& sql, const std::string& provider,
                                              const std::string& subject) {
  std::string user_id;
  sql << "SELECT user_id FROM identities WHERE provider = :p AND subject = :s", soci::into(user_id),
      soci::use(provider), soci::use(subject);
  // Without a row user_id would just stay empty, so the missing link is reported as nullopt.
  if (!sql.got_data()) return std::nullopt;
  return user_id;
}

// There is no conflict clause, so a row that breaks a table constraint raises an exception instead
// of replacing the existing link.
void insert_identity(soci::session& sql, const std::string& provider, const std::string& subject,
                     const std::string& user_id, const std::string& email, const std::string& now) {
  sql << "INSERT INTO identities (provider, subject, user_id, email, created_at)"
         " VALUES (:p, :s, :u, :e, :now)",
      soci::use(provider), soci::use(subject), soci::use(user_id), soci::use(email), soci::use(now);
}

}  // namespace tuvo::store
