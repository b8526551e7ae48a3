/*
 * Describes one account as a plain row and the calls that load, store, change and delete it. A
 * lookup returns an empty optional when no user matches, and each setter changes one field plus
 * updated_at, using the time the caller passes as now.
 */
#pragma once
// The `users` table.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

struct UserRow {
  std::string id;
  std::string email;  // trimmed, lower-case
  // Empty means NULL in the table, as for the other optionals here; set_password_hash with an
  // empty optional removes the hash.
  std::optional<std::string> password_hash;
  std::optional<std::string> display_name;
  std::optional<std::string> avatar_url;
  std::optional<std::string> bio;
  bool email_verified = false;
  bool marketing_opt_in = false;
  std::optional<std::string> referral_code;
  // insert_user stores both times as given, so the caller fills them in; no setter below changes
  // created_at.
  std::string created_at;
  std::string updated_at;
};

std::optional<UserRow> find_user_by_id(soci::session& sql, const std::string& id);
std::optional<UserRow> find_user_by_email(soci::session& sql, const std::string& email);
void insert_user(soci::session& sql, const UserRow& user);

void set_display_name(soci::session& sql, const std::string& id,
                      const std::optional<std::string>& name, const std::string& now);
void set_bio(soci::session& sql, const std::string& id, const std::optional<std::string>& bio,
             const std::string& now);
void set_avatar_url(soci::session& sql, const std::string& id,
                    const std::optional<std::string>& url, const std::string& now);
void set_password_hash(soci::session& sql, const std::string& id,
                       const std::optional<std::string>& hash, const std::string& now);
void set_email_verified(soci::session& sql, const std::string& id, bool verified,
                        const std::string& now);
void delete_user(soci::session& sql, const std::string& id);

}  // namespace tuvo::store
