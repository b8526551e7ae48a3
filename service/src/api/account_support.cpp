#include "api/account_support.hpp"

#include "api/account_limits.hpp"

#include "app/settings.hpp"
#include "auth/password_dictionary.hpp"
#include "auth/sessions.hpp"
#include "domain/accounts/account_rules.hpp"
#include "http/api_error.hpp"
#include "mail/mailer.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "store/workspace_seed.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

constexpr auto kVerifyLinkLifetime = std::chrono::hours(48);
constexpr auto kPasswordLinkLifetime = std::chrono::hours(1);

std::string issue_token(Deps& deps, const std::string& user_id, const std::string& kind,
                        std::chrono::seconds lifetime) {
  const std::string token = random_token(32);
  const std::string hash = sha256_hex(token);
  const auto now = Clock::now();
  const std::string now_text = format_instant(now);
  const std::string expires = format_instant(now + lifetime);
  deps.db.write([&](soci::session& sql) {
    store::insert_account_token(sql, hash, user_id, kind, now_text, expires);
  });
  return token;
}

}  // namespace

nlohmann::json user_json(const store::UserRow& user) {
  return records::to_json(records::user_description(), user);
}

store::UserRow load_user(Deps& deps, const std::string& user_id) {
  auto user =
      deps.db.read([&](soci::session& sql) { return store::find_user_by_id(sql, user_id); });
  if (!user) throw http::ApiError(404, "ACCOUNT_NOT_FOUND", "This account no longer exists.");
  return *user;
}

void throw_email_taken() {
  throw http::ApiError::conflict("EMAIL_TAKEN",
                                 "An account with this email already exists. Log in instead.");
}

store::UserRow create_account(Deps& deps, const NewAccount& account) {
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
    deps.db.write([&](soci::session& sql) {
      if (store::find_user_by_email(sql, user.email)) throw_email_taken();
      store::insert_user(sql, user);
      store::seed_personal_workspace(sql, user.id, user.created_at);
    });
  } catch (const http::ApiError&) {
    throw;
  } catch (const std::exception& e) {
    if (deps.db.is_unique_violation(e)) throw_email_taken();
    throw;
  }
  return user;
}

void require_acceptable_password(std::string_view password, std::string_view label) {
  if (const auto problem = domain::password_problem(password, label)) {
    throw http::ApiError::bad_request("INVALID_PASSWORD", *problem);
  }
  if (auth::is_common_password(password)) {
    throw http::ApiError::bad_request(
        "INVALID_PASSWORD",
        std::string(label) + " is too common or too easy to guess. Please choose another one.");
  }
}

void sign_in(Context& ctx, const std::string& user_id) {
  auto created = ctx.deps().sessions.create(user_id);
  ctx.set_session_cookie(created.token, ctx.deps().sessions.lifetime());
}

bool send_verification_email(Deps& deps, const store::UserRow& user) {
  // Held back mail issues no token either, so the link sent last keeps working.
  if (!take_mail_allowance(deps, user.email, "verify")) return false;
  const auto token = issue_token(deps, user.id, "verify", kVerifyLinkLifetime);
  const auto link = deps.settings.public_origin + "/verify-email?token=" + token;
  deps.mailer.send(mail::MailMessage{
      user.email, "Confirm your email address for Tuvo",
      "Hi,\n\n"
      "Please confirm that " +
          user.email +
          " is your email address for Tuvo by opening this "
          "link:\n\n" +
          link +
          "\n\n"
          "The link works once and expires in 48 hours. If you did not create a Tuvo account, you "
          "can ignore this email.\n"});
  return true;
}

bool send_password_email(Deps& deps, const store::UserRow& user) {
  if (!take_mail_allowance(deps, user.email, "reset")) return false;
  const auto token = issue_token(deps, user.id, "reset", kPasswordLinkLifetime);
  const auto link = deps.settings.public_origin + "/reset-password?token=" + token;
  const bool first = !user.password_hash.has_value();
  deps.mailer.send(mail::MailMessage{
      user.email, first ? "Set a password for your Tuvo account" : "Reset your Tuvo password",
      std::string("Hi,\n\n") +
          (first ? "You asked to add a password to the Tuvo account for " + user.email +
                       ", so you can also sign in with your email address.\n\nChoose your "
                       "password here:\n\n"
                 : "Someone (hopefully you) asked to reset the password of the Tuvo account "
                   "for " +
                       user.email + ".\n\nChoose a new password here:\n\n") +
          link +
          "\n\nThe link works once and expires in 1 hour. If you did not ask for this, you can "
          "ignore this email; nothing changes.\n"});
  return true;
}

}  // namespace tuvo::api
