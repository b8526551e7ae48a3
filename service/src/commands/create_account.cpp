/*
 * Stores a new user and seeds their personal workspace in one write, then answers the row as it
 * was built in memory. Both the lookup before the insert and a unique violation raised by the
 * database end in the same EMAIL_TAKEN conflict.
 */
#include "commands/accounts.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/workspace_seed.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void throw_email_taken() {
  throw http::ApiError::conflict("EMAIL_TAKEN",
                                 "An account with this email already exists. Log in instead.");
}

store::UserRow create_account(store::Database& db, const NewAccount& account) {
  store::UserRow user;
  user.id = new_uuid();
  user.email = account.email;
  user.password_hash = account.password_hash;
  user.display_name = account.display_name;
  user.email_verified = account.email_verified;
  user.marketing_opt_in = account.marketing_opt_in;
  user.referral_code = account.referral_code;
  user.created_at = now_instant();
  user.updated_at = user.created_at;
  try {
    db.write([&](soci::session& sql) {
      if (store::find_user_by_email(sql, user.email)) throw_email_taken();
      store::insert_user(sql, user);
      store::seed_personal_workspace(sql, user.id, user.created_at);
    });
  } catch (const http::ApiError&) {
    // Lets the conflict thrown inside the write pass through, so the handler below tests other
    // errors only.
    throw;
  } catch (const std::exception& e) {
    // Two sign-ups for one address can both pass the lookup; the one whose insert then breaks the
    // unique constraint gets the same 409.
    if (db.is_unique_violation(e)) throw_email_taken();
    throw;
  }
  return user;
}

}  // namespace tuvo::commands
