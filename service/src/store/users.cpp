/*
 * Account lookups go through one helper that reads a full row by a single column, and changes to
 * optional profile fields go through another that writes one column and the update time together.
 * The setters and the delete report nothing, so an id that matches no row passes silently; callers
 * that care must look the user up first.
 */
#include "store/users.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// `column` becomes part of the SQL text and so must be a fixed name from the code, while `value`
// is bound as a parameter.
std::optional<UserRow> find_user_where(soci::session& sql, std::string_view column,
                                       const std::string& value) {
  const auto& record = records::user_description();
  // Built on the first call and shared by all later ones, so it must not depend on `column` or
  // `value`.
  static const std::string columns = select_list(record, "");
  Query q;
  q << "SELECT " << columns << " FROM users WHERE " << column << " = " << q.text(value);
  auto rows = read_rows(sql, record, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// An empty optional stores NULL, which clears the field rather than leaving it as it was. `column`
// is spliced into the statement, so only literals belong there.
void set_nullable_column(soci::session& sql, const char* column, const std::string& id,
                         const std::optional<std::string>& value, const std::string& now) {
  // Holds the value and its null indicator in a named object, because SOCI keeps references to
  // both until the statement runs at the end of the expression.
  NullableParam p(value);
  sql << "UPDATE users SET " << column << " = :value, updated_at = :now WHERE id = :id",
      soci::use(p.value, p.ind), soci::use(now), soci::use(id);
}

}  // namespace

std::optional<UserRow> find_user_by_id(soci::session& sql, const std::string& id) {
  return find_user_where(sql, "id", id);
}

// The address is passed on exactly as given, with no trimming or change of case here.
std::optional<UserRow> find_user_by_email(soci::session& sql, const std::string& email) {
  return find_user_where(sql, "email", email);
}

void insert_user(soci::session& sql, const UserRow& user) {
  insert_row(sql, records::user_description(), "users", user);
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
  // The flag is written as the integer 0 or 1.
  const int v = verified ? 1 : 0;
  sql << "UPDATE users SET email_verified = :v, updated_at = :now WHERE id = :id", soci::use(v),
      soci::use(now), soci::use(id);
}

void delete_user(soci::session& sql, const std::string& id) {
  sql << "DELETE FROM users WHERE id = :id", soci::use(id);
}

}  // namespace tuvo::store
