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
#include "commands/accounts.hpp"
#include "commands/remove_unreferenced_files.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

// Loads the user row before anything else, so an account that is already gone answers 404 without
// any password check. Each check throws on refusal, so the deletion below is reached only when all
// of them pass.
http::Response delete_account(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body_or_empty();
  const auto user = load_user(deps, ctx.user_id());
  if (user.password_hash) {
    // An account with a password confirms with it; a social-only account has none to give.
    const auto password = optional_string(body, "password");
    // Refused before check_password runs, so a forgotten field does not use up a sign-in attempt.
    if (!password || password->empty()) {
      throw http::ApiError::bad_request("PASSWORD_REQUIRED",
                                        "Enter your password to delete your account.");
    }
    // Keyed by the stored email address, not one from the request body. Returns only when the
    // password matches.
    check_password(ctx, user.email, user.password_hash, *password,
                   "Too many attempts. Please wait {wait} and try again.",
                   http::ApiError::bad_request("WRONG_PASSWORD", "Incorrect password."));
  }

  // The cookie is cleared last: if the deletion throws, the response does not drop the session
  // cookie.
  commands::delete_account(ctx.actor(), deps.sessions, ctx.session_token(), ctx.session_id());
  remove_unreferenced_files(deps.db, deps.attachments);
  ctx.clear_session_cookie();
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) { router.post("/auth/delete-account", delete_account); }

}  // namespace

TUVO_API_AREA(account_delete, register_routes);

}  // namespace tuvo::api
