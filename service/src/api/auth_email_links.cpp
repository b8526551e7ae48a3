// The e-mailed links: forgotten password, password reset, e-mail verification and its resending.
#include <string>

#include "api/account_support.hpp"
#include "api/context.hpp"
#include "api/json_fields.hpp"
#include "api/registry.hpp"
#include "auth/passwords.hpp"
#include "auth/sessions.hpp"
#include "domain/accounts/account_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

http::Response forgot_password(Context& ctx) {
  auto& deps = ctx.deps();
  const auto email = domain::normalize_email(require_string(ctx.body(), "email"));
  // A malformed address can be refused openly, since that says nothing about which accounts exist.
  if (!email) {
    throw http::ApiError::bad_request("INVALID_EMAIL", "Please enter a valid email address.");
  }
  // The answer is the same whether or not the address has an account.
  if (auto user = deps.db.read(
          [&](soci::session& sql) { return store::find_user_by_email(sql, *email); })) {
    // A mail failure is logged and then dropped. Letting it through would turn the answer into an
    // error for existing accounts alone and so reveal them.
    try {
      send_password_email(deps, *user);
    } catch (const std::exception& e) {
      log_error(std::string("password e-mail not sent: ") + e.what());
    }
  }
  return http::Response::ok();
}

// The user a single-use token belongs to, consuming the token.
std::optional<std::string> consume(Deps& deps, const std::string& token, const char* kind) {
  // Empty or oversized input is turned away before it costs a hash and a database write; the
  // caller treats it like an unknown token.
  if (token.empty() || token.size() > 256) return std::nullopt;
  // The store holds digests, so the incoming token is hashed the same way as at issue before it is
  // looked up.
  const auto hash = sha256_hex(token);
  const auto now = now_instant();
  return deps.db.write(
      [&](soci::session& sql) { return store::consume_account_token(sql, hash, kind, now); });
}

http::Response reset_password(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  const auto token = require_string(body, "token");
  const auto password = require_string(body, "newPassword");
  // Checked before the token is used up, so a rejected password leaves the link working.
  if (const auto problem = domain::password_problem(password)) {
    throw http::ApiError::bad_request("INVALID_PASSWORD", *problem);
  }
  // Hashing also comes before the token is consumed, so a failure in this slow step does not cost
  // the user the link.
  const auto hash = deps.passwords.hash(password);
  const auto user_id = consume(deps, token, "reset");
  if (!user_id) {
    throw http::ApiError::bad_request(
        "INVALID_TOKEN",
        "This password-reset link is invalid or has expired. Request a new one from the sign-in "
        "screen.");
  }
  const auto now = now_instant();
  // The new password and the verified flag are set in one write, so neither is stored without the
  // other.
  deps.db.write([&](soci::session& sql) {
    store::set_password_hash(sql, *user_id, hash, now);
    // Receiving the link proves the address.
    store::set_email_verified(sql, *user_id, true, now);
  });
  // Whoever knew the old password is signed out everywhere.
  for (const auto& id : deps.sessions.end_all(*user_id)) deps.events.close_session(id);
  // Read again after the write, so the record shows hasPassword and emailVerified as true. No
  // session is started here: the user still has to sign in with the new password.
  return http::Response::json(user_json(load_user(deps, *user_id)));
}

// The token alone identifies the user, so the link also works in a browser that is not signed in.
http::Response verify_email(Context& ctx) {
  auto& deps = ctx.deps();
  const auto token = require_string(ctx.body(), "token");
  const auto user_id = consume(deps, token, "verify");
  if (!user_id) {
    throw http::ApiError::bad_request("INVALID_TOKEN",
                                      "This verification link is invalid or has expired.");
  }
  const auto now = now_instant();
  deps.db.write([&](soci::session& sql) { store::set_email_verified(sql, *user_id, true, now); });
  return http::Response::json(user_json(load_user(deps, *user_id)));
}

http::Response resend_verification(Context& ctx) {
  auto& deps = ctx.deps();
  const auto user = load_user(deps, ctx.user_id());
  // An address that is already verified gets the same success answer without a mail, so the client
  // need not tell the two cases apart.
  if (!user.email_verified) send_verification_email(deps, user);
  return http::Response::ok();
}

// The three public routes serve people who may have no session and identify them by address or
// token. Resending takes the user from the session, so it stays behind sign-in.
void register_routes(Router& router, Deps&) {
  router.post("/auth/forgot-password", forgot_password).public_route();
  router.post("/auth/reset-password", reset_password).public_route();
  router.post("/auth/verify-email", verify_email).public_route();
  router.post("/auth/resend-verification", resend_verification);
}

}  // namespace

TUVO_API_AREA(auth_email_links, register_routes);

}  // namespace tuvo::api
