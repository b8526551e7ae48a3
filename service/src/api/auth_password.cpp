// Signing up and signing in with an e-mail address and a password, and signing out.
#include <chrono>
#include <string>

#include "api/account_limits.hpp"
#include "api/account_support.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "auth/passwords.hpp"
#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "domain/accounts/account_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "http/cookies.hpp"
#include "store/database.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// Reads and type-checks each field before anything is counted or stored, then refuses bad input in
// order of cost, with the slow password hash last. The account has to exist before the mail and
// the session, which both need the created user.
http::Response register_account(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  const auto email_text = require_string(body, "email");
  const auto password = require_string(body, "password");
  const auto referral = optional_string(body, "referralCode");
  const auto marketing = optional_bool(body, "marketingOptIn");

  const auto email = domain::normalize_email(email_text);
  if (!email) {
    throw http::ApiError::bad_request("INVALID_EMAIL", "Please enter a valid email address.");
  }
  // Counted under the normalized address, and before the lookup, so attempts on an address that is
  // already taken count too.
  count_account_request(ctx, *email);
  require_acceptable_password(password);
  // Checked before the (deliberately slow) hashing; create_account checks again atomically.
  if (deps.db.read([&](soci::session& sql) { return store::find_user_by_email(sql, *email); })) {
    commands::throw_email_taken();
  }

  commands::NewAccount account;
  account.email = *email;
  account.password_hash = deps.passwords.hash(password);
  account.marketing_opt_in = marketing.value_or(false);
  // A code of only blanks is treated as not given; " AB1 " is stored as "AB1".
  if (referral && !trim(*referral).empty()) account.referral_code = std::string(trim(*referral));
  const auto user = commands::create_account(deps.db, account);

  // The result is ignored on purpose: when the mail allowance is used up, the sign-up still
  // succeeds with the same answer.
  send_verification_email(deps, user);
  sign_in(ctx, user.id);
  return http::Response::json(201, user_json(user));
}

http::Response login(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  const auto email_text = require_string(body, "email");
  const auto password = require_string(body, "password");
  // Text that is not a valid address is not refused here. It is trimmed and lower-cased, so " Foo
  // " becomes "foo", and goes on to the same password check as any other address.
  const std::string email =
      domain::normalize_email(email_text).value_or(to_lower_ascii(trim(email_text)));

  auto user =
      deps.db.read([&](soci::session& sql) { return store::find_user_by_email(sql, email); });
  // An unknown address and an account without a password both pass no hash, and so meet the same
  // refusal. The call must return only on a match, since the lines below dereference the user and
  // its hash.
  check_password(ctx, email, user ? user->password_hash : std::nullopt, password,
                 "Too many sign-in attempts. Please wait {wait} and try again.",
                 http::ApiError(401, "INVALID_CREDENTIALS", "Incorrect email or password."));
  // Signing in is a moment when the plain password is at hand, so an outdated hash can be replaced
  // here. The local row is updated to match the stored one.
  if (deps.passwords.needs_rehash(*user->password_hash)) {
    const auto rehashed = deps.passwords.hash(password);
    commands::rehash_password(deps.db, user->id, rehashed);
    user->password_hash = rehashed;
  }
  sign_in(ctx, user->id);
  return http::Response::json(user_json(*user));
}

// Works without a session too: with no cookie, or with an unknown token, the cookie is still
// cleared and the answer is ok.
http::Response logout(Context& ctx) {
  auto& deps = ctx.deps();
  const auto cookie = ctx.request().header("cookie");
  if (const auto token =
          cookie ? http::cookie_value(*cookie, auth::kSessionCookie) : std::nullopt) {
    // Resolved before the session is ended, because the event connection is closed by session id
    // and an ended token could no longer supply it.
    if (const auto session = deps.sessions.resolve(*token)) {
      deps.events.close_session(session->session_id);
    }
    deps.sessions.end(*token);
  }
  ctx.clear_session_cookie();
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.post("/auth/register", register_account).public_route().returns("User");
  router.post("/auth/login", login).public_route().returns("User");
  router.post("/auth/logout", logout).public_route();
}

}  // namespace

TUVO_API_AREA(auth_password, register_routes);

}  // namespace tuvo::api
