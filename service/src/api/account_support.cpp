/*
 * Shared steps for the account endpoints: loading the user, judging a new password, opening a
 * session and sending mail with one-time links. Failures that the client should see are thrown as
 * ApiError. The two mail functions instead return false when the allowance is used up. Both first
 * take the allowance, then issue a token, build the link from the configured public origin and
 * hand the message to the mailer.
 */
#include "api/account_support.hpp"
#include "api_core/context.hpp"

#include "api/account_limits.hpp"

#include "app/settings.hpp"
#include "auth/password_dictionary.hpp"
#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "domain/accounts/account_rules.hpp"
#include "http/api_error.hpp"
#include "mail/mailer.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

// The mail text below says "48 hours" in words, so change both together.
constexpr auto kVerifyLinkLifetime = std::chrono::hours(48);
// Likewise matched by "expires in 1 hour" in the password mail.
constexpr auto kPasswordLinkLifetime = std::chrono::hours(1);

}  // namespace

nlohmann::json user_json(const store::UserRow& user) {
  return records::to_json(records::user_description(), user);
}

// Returns a copy of the row, so later changes in the database do not show in it. Callers need no
// null check, since a missing user throws.
store::UserRow load_user(Deps& deps, const std::string& user_id) {
  auto user =
      deps.db.read([&](soci::session& sql) { return store::find_user_by_id(sql, user_id); });
  if (!user) throw http::ApiError(404, "ACCOUNT_NOT_FOUND", "This account no longer exists.");
  return *user;
}

// Applies the domain rules first and the common-password list second. Both refusals share the code
// INVALID_PASSWORD and differ only in their text; the label starts the second message, so it
// should read as the subject of a sentence.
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

// Cookie and session take their lifetime from the same sessions object, which keeps the two in
// step.
void sign_in(Context& ctx, const std::string& user_id) {
  auto created = ctx.deps().sessions.create(user_id);
  ctx.set_session_cookie(created.token, ctx.deps().sessions.lifetime());
}

bool send_verification_email(Deps& deps, const store::UserRow& user) {
  // Held back mail issues no token either, so the link sent last keeps working.
  if (!take_mail_allowance(deps, user.email, "verify")) return false;
  const auto token = commands::issue_account_token(deps.db, user.id, "verify", kVerifyLinkLifetime);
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

// Serves both a forgotten password and an account that has none yet. Either way the token kind is
// "reset" and the link opens the same page.
bool send_password_email(Deps& deps, const store::UserRow& user) {
  if (!take_mail_allowance(deps, user.email, "reset")) return false;
  const auto token =
      commands::issue_account_token(deps.db, user.id, "reset", kPasswordLinkLifetime);
  const auto link = deps.settings.public_origin + "/reset-password?token=" + token;
  // Selects only the subject and the opening text; an account without a password hash is told it
  // is adding one.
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
