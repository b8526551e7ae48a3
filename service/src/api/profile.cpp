// The signed-in user's own account: reading it, the profile text, the photo, the password.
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
#include "domain/accounts/avatar_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// The route lets deleted accounts through, so the handler makes that check itself and answers 404
// with its own code before load_user looks for the row.
http::Response get_me(Context& ctx) {
  if (ctx.account_gone()) {
    throw http::ApiError(404, "ACCOUNT_NOT_FOUND", "This account no longer exists.");
  }
  return http::Response::json(user_json(load_user(ctx.deps(), ctx.user_id())));
}

// Returns no value for null, and also when clean_profile_text leaves nothing. The limit applies to
// the cleaned text and counts UTF-8 characters, not bytes, so accented letters use up no extra
// room; a text of exactly `limit` characters passes.
std::optional<std::string> checked_profile_text(const std::optional<std::string>& value,
                                                std::size_t limit, const char* label) {
  if (!value) return std::nullopt;
  auto cleaned = domain::clean_profile_text(*value);
  if (cleaned && utf8_length(*cleaned) > limit) {
    throw http::ApiError::bad_request("INVALID_FIELD", std::string(label) + " must be at most " +
                                                           std::to_string(limit) + " characters.");
  }
  return cleaned;
}

http::Response update_profile(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  // Two levels of optional: the outer one is empty when the body lacks the field, the inner one
  // when the field is null.
  const auto name = nullable_string(body, "displayName");
  const auto bio = nullable_string(body, "bio");
  const auto clean_name =
      name ? checked_profile_text(*name, domain::kMaxDisplayNameLength, "Display name")
           : std::nullopt;
  const auto clean_bio =
      bio ? checked_profile_text(*bio, domain::kMaxBioLength, "Bio") : std::nullopt;
  commands::ProfilePatch patch;
  // Tests `name`, not `clean_name`, which is empty both for a missing field and for one being
  // cleared. With {"bio": null} the patch's bio is assigned an empty value and its display name is
  // left alone.
  if (name) patch.display_name = clean_name;
  if (bio) patch.bio = clean_bio;
  commands::update_profile(ctx.actor(), patch);
  return http::Response::json(user_json(load_user(deps, ctx.user_id())));
}

http::Response update_avatar(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& value = require_present(ctx.body(), "avatarUrl");
  // Stays empty when the body holds an explicit null, and set_avatar then receives no URL; leaving
  // the field out is handled by require_present instead.
  std::optional<std::string> url;
  if (!value.is_null()) {
    if (!value.is_string()) {
      throw http::ApiError::bad_request("INVALID_FIELD", "\"avatarUrl\" must be a string or null.",
                                        nlohmann::json{{"field", "avatarUrl"}});
    }
    if (const auto problem = domain::avatar_problem(value.get<std::string>())) {
      throw http::ApiError::bad_request("INVALID_AVATAR", *problem);
    }
    url = value.get<std::string>();
  }
  commands::set_avatar(ctx.actor(), url);
  return http::Response::json(user_json(load_user(deps, ctx.user_id())));
}

// The order matters: both fields must be present, the account must already have a password, the
// current one is checked, and only then is the new one judged and hashed. A caller who fails the
// current password therefore learns nothing about whether the new one would be acceptable.
http::Response change_password(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& body = ctx.body();
  const auto current = require_string(body, "currentPassword");
  const auto next = require_string(body, "newPassword");
  auto user = load_user(deps, ctx.user_id());
  if (!user.password_hash) {
    throw http::ApiError::bad_request(
        "NO_PASSWORD", "This account has no password yet. Use the emailed link to set one.");
  }
  check_password(
      ctx, user.email, user.password_hash, current,
      "Too many attempts. Please wait {wait} and try again.",
      http::ApiError::bad_request("WRONG_PASSWORD", "Your current password is incorrect."));
  require_acceptable_password(next, "New password");
  commands::change_password(ctx.actor(), deps.sessions, ctx.session_id(),
                            deps.passwords.hash(next));
  return http::Response::json(user_json(load_user(deps, user.id)));
}

void register_routes(Router& router, Deps&) {
  // The only route here open to a deleted account; get_me relies on this to give its own 404.
  router.get("/auth/me", get_me).allow_deleted_account().returns("User");
  router.patch("/auth/me", update_profile).returns("User");
  router.put("/auth/me/avatar", update_avatar).returns("User");
  router.post("/auth/change-password", change_password).returns("User");
}

}  // namespace

TUVO_API_AREA(profile, register_routes);

}  // namespace tuvo::api
