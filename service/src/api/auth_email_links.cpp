// The e-mailed links: forgotten password, password reset, e-mail verification and its resending.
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
  if (!email) {
    throw http::ApiError::bad_request("INVALID_EMAIL", "Please enter a valid email address.");
  }
  count_account_request(ctx, *email);
  // The answer is the same whether or not the address has an account, and whether or not the
  // recipient's mail allowance let the mail go.
  if (auto user = deps.db.read(
          [&](soci::session& sql) { return store::find_user_by_email(sql, *email); })) {
    try {
      send_password_email(deps, *user);
    } catch (const std::exception& e) {
      log_error(std::string("password e-mail not sent: ") + e.what());
    }
  }
  return http::Response::ok();
}

// The digest a single-use token is stored under; nothing for text no token can be.
std::optional<std::string> token_digest(const std::string& token) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  return sha256_hex(token);
}

[[noreturn]] void throw_invalid_reset_token() {
  throw http::ApiError::bad_request(
      "INVALID_TOKEN",
      "This password-reset link is invalid or has expired. Request a new one from the sign-in "
      "screen.");
}

http::Response reset_password(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  const auto token = require_string(body, "token");
  const auto password = require_string(body, "newPassword");
  count_account_request(ctx, std::nullopt);
  // Checked before the token is used up, so a rejected password leaves the link working.
  require_acceptable_password(password);
  // The token is checked before the (deliberately slow) hashing, so bogus links cost nothing;
  // it is used up together with the new password, so two resets with one link cannot both win.
  const auto digest = token_digest(token);
  if (!digest) throw_invalid_reset_token();
  const auto checked_at = now_instant();
  if (!deps.db.read([&](soci::session& sql) {
        return store::find_account_token_user(sql, *digest, "reset", checked_at);
      })) {
    throw_invalid_reset_token();
  }
  const auto user_id = commands::reset_password(deps.db, deps.sessions, deps.events, *digest,
                                                deps.passwords.hash(password));
  if (!user_id) throw_invalid_reset_token();
  return http::Response::json(user_json(load_user(deps, *user_id)));
}

http::Response verify_email(Context& ctx) {
  auto& deps = ctx.deps();
  const auto token = require_string(ctx.body(), "token");
  count_account_request(ctx, std::nullopt);
  const auto digest = token_digest(token);
  const auto user_id = digest ? commands::verify_email(deps.db, *digest) : std::nullopt;
  if (!user_id) {
    throw http::ApiError::bad_request("INVALID_TOKEN",
                                      "This verification link is invalid or has expired.");
  }
  return http::Response::json(user_json(load_user(deps, *user_id)));
}

http::Response resend_verification(Context& ctx) {
  auto& deps = ctx.deps();
  const auto user = load_user(deps, ctx.user_id());
  count_account_request(ctx, user.email);
  if (!user.email_verified) send_verification_email(deps, user);
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.post("/auth/forgot-password", forgot_password).public_route();
  router.post("/auth/reset-password", reset_password).public_route().returns("User");
  router.post("/auth/verify-email", verify_email).public_route().returns("User");
  router.post("/auth/resend-verification", resend_verification);
}

}  // namespace

TUVO_API_AREA(auth_email_links, register_routes);

}  // namespace tuvo::api
