// Deleting the signed-in account and everything it owns.
#include <string>

#include "api/account_limits.hpp"
#include "api/account_support.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "auth/attempt_limiter.hpp"
#include "auth/passwords.hpp"
#include "auth/sessions.hpp"
#include "commands/remove_unreferenced_files.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

http::Response delete_account(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body_or_empty();
  const auto user = load_user(deps, ctx.user_id());
  if (user.password_hash) {
    // An account with a password confirms with it; a social-only account has none to give.
    const auto password = optional_string(body, "password");
    if (!password || password->empty()) {
      throw http::ApiError::bad_request("PASSWORD_REQUIRED",
                                        "Enter your password to delete your account.");
    }
    auto attempt = begin_password_check(ctx, user.email,
                                        "Too many attempts. Please wait {wait} and try again.");
    if (!deps.passwords.verify(*user.password_hash, *password)) {
      attempt.failed();
      throw http::ApiError::bad_request("WRONG_PASSWORD", "Incorrect password.");
    }
    attempt.succeeded();
  }

  // Everything the account owns goes with it (foreign keys cascade from `users`).
  deps.db.write([&](soci::session& sql) { store::delete_user(sql, user.id); });
  remove_unreferenced_files(deps.db, deps.attachments);
  // This device is signed out. Other devices keep their sessions until they expire, so they
  // learn that the account no longer exists (GET /auth/me answers 404).
  deps.sessions.end(ctx.session_token());
  deps.sessions.forget_user(user.id);
  ctx.publish("all");
  deps.events.close_session(ctx.session_id());
  ctx.clear_session_cookie();
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) { router.post("/auth/delete-account", delete_account); }

}  // namespace

TUVO_API_AREA(account_delete, register_routes);

}  // namespace tuvo::api
