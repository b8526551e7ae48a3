/*
 * Loads, creates, changes and deletes account rows. Both lookups share one SELECT and differ only
 * in the column they match, and the setters for optional text share one UPDATE. Each setter also
 * writes the caller's time to updated_at. Updates and deletes of an unknown id do nothing and
 * report nothing, so a caller that needs to know must look the user up first.
 */
#include "store/users.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// The column name is pasted into the SQL text because a name cannot be a bound parameter, so pass
// only fixed names from this file; the value itself is bound. The into() targets must keep the
// order of the SELECT list.
std::optional<UserRow> find_user_where(soci::session& sql, const char* column,
                                       const std::string& value) {
  UserRow u;
  NullableText password, name, avatar, bio, referral;
  int verified = 0;
  int marketing = 0;
  sql << "SELECT id, email, password_hash, display_name, avatar_url, bio, email_verified,"
         " marketing_opt_in, referral_code, created_at, updated_at FROM users WHERE "
      << column << " = :v",
      soci::into(u.id), soci::into(u.email), soci::into(password.value, password.ind),
      soci::into(name.value, name.ind), soci::into(avatar.value, avatar.ind),
      soci::into(bio.value, bio.ind), soci::into(verified), soci::into(marketing),
      soci::into(referral.value, referral.ind), soci::into(u.created_at), soci::into(u.updated_at),
      soci::use(value);
  // With no match the targets hold nothing useful, so this check comes before the copies into the
  // row.
  if (!sql.got_data()) return std::nullopt;
  u.password_hash = password.get();
  u.display_name = name.get();
  u.avatar_url = avatar.get();
  u.bio = bio.get();
  u.referral_code = referral.get();
  u.email_verified = verified != 0;
  u.marketing_opt_in = marketing != 0;
  return u;
}

// An empty optional stores NULL, which clears the column; an empty string is a value of its own.
// As in find_user_where, the column must be a fixed name.
void set_nullable_column(soci::session& sql, const char* column, const std::string& id,
                         const std::optional<std::string>& value, const std::string& now) {
  NullableParam p(value);
  sql << "UPDATE users SET " << column << " = :value, updated_at = :now WHERE id = :id",
      soci::use(p.value, p.ind), soci::use(now), soci::use(id);
}

}  // namespace

std::optional<UserRow> find_user_by_id(soci::session& sql, const std::string& id) {
  return find_user_where(sql, "id", id);
}

// The address is matched as given, while stored ones are trimmed and lower-case, so the caller
// must bring it to that form first.
std::optional<UserRow> find_user_by_email(soci::session& sql, const std::string& email) {
  return find_user_where(sql, "email", email);
}

void insert_user(soci::session& sql, const UserRow& u) {
  NullableParam password(u.password_hash), name(u.display_name), avatar(u.avatar_url), bio(u.bio),
      referral(u.referral_code);
  // The flags are stored as integers 0 and 1, and the lookup reads any nonzero value as true. They
  // are named locals because use() keeps a reference until the statement runs.
  const int verified = u.email_verified ? 1 : 0;
  const int marketing = u.marketing_opt_in ? 1 : 0;
  sql << "INSERT INTO users (id, email, password_hash, display_name, avatar_url, bio,"
         " email_verified, marketing_opt_in, referral_code, created_at, updated_at)"
         " VALUES (:id, :email, :pw, :name, :avatar, :bio, :verified, :marketing, :referral,"
         " :created, :updated)",
      soci::use(u.id), soci::use(u.email), soci::use(password.value, password.ind),
      soci::use(name.value, name.ind), soci::use(avatar.value, avatar.ind),
      soci::use(bio.value, bio.ind), soci::use(verified), soci::use(marketing),
      soci::use(referral.value, referral.ind), soci::use(u.created_at), soci::use(u.updated_at);
}

void set_display_name(soci::session& sql, const std::string& id,
                      const std::optional<std::string>& name, const std::string& now) {
  set_nullable_column(sql, "display_name", id, name, now);
}

void set_bio(soci::session& sql, const std::string& id, const std::optional<std::string>& bio,
             const std::string& now) {
  set_nullable_column(sql, "bio", id, bio, now);
}

void set_avatar_url(soci::session& sql, const std::string& id,
                    const std::optional<std::string>& url, const std::string& now) {
  set_nullable_column(sql, "avatar_url", id, url, now);
}

void set_password_hash(soci::session& sql, const std::string& id,
                       const std::optional<std::string>& hash, const std::string& now) {
  set_nullable_column(sql, "password_hash", id, hash, now);
}

void set_email_verified(soci::session& sql, const std::string& id, bool verified,
                        const std::string& now) {
  const int v = verified ? 1 : 0;
  sql << "UPDATE users SET email_verified = :v, updated_at = :now WHERE id = :id", soci::use(v),
      soci::use(now), soci::use(id);
}

void delete_user(soci::session& sql, const std::string& id) {
  sql << "DELETE FROM users WHERE id = :id", soci::use(id);
}

}  // namespace tuvo::store
