// Social sign-in: which providers are offered, and signing in (or up, or linking) with a
// provider's ID token.
#include <string>

#include "api/account_support.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "app/settings.hpp"
#include "auth/id_tokens.hpp"
#include "auth/sessions.hpp"
#include "domain/accounts/account_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/identities.hpp"
#include "util/log.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

nlohmann::json text_or_null(const std::string& value) {
  return value.empty() ? nlohmann::json(nullptr) : nlohmann::json(value);
}

std::string provider_label(const std::string& provider) {
  return provider == "apple" ? "Apple" : "Google";
}

http::Response providers(Context& ctx) {
  const auto& s = ctx.deps().settings;
  return http::Response::json({{"googleClientId", text_or_null(s.google_client_id)},
                               {"googleIosClientId", text_or_null(s.google_ios_client_id)},
                               {"appleClientId", text_or_null(s.apple_client_id)},
                               {"apple", !s.apple_client_id.empty()}});
}

struct SignInOutcome {
  store::UserRow user;
  bool is_new = false;
};

// An account whose address nobody has proven may have been opened by someone else in the
// owner's name; when the provider proves the address, that password and those sessions go.
void take_over_unverified(Deps& deps, store::UserRow& user) {
  const auto now = now_instant();
  deps.db.write([&](soci::session& sql) {
    store::set_password_hash(sql, user.id, std::nullopt, now);
    store::set_email_verified(sql, user.id, true, now);
  });
  for (const auto& id : deps.sessions.end_all(user.id)) deps.events.close_session(id);
  user.password_hash.reset();
  user.email_verified = true;
}

SignInOutcome resolve_identity(Deps& deps, const std::string& provider,
                               const auth::VerifiedIdentity& identity, const nlohmann::json& body) {
  const auto label = provider_label(provider);
  if (auto user_id = deps.db.read([&](soci::session& sql) {
        return store::find_identity_user(sql, provider, identity.subject);
      })) {
    return {load_user(deps, *user_id), false};
  }
  const auto email = identity.email ? domain::normalize_email(*identity.email) : std::nullopt;
  if (!email) {
    throw http::ApiError::bad_request("EMAIL_REQUIRED", label +
                                                            " did not share an email address, "
                                                            "so we cannot sign you in.");
  }
  const auto now = now_instant();
  auto existing =
      deps.db.read([&](soci::session& sql) { return store::find_user_by_email(sql, *email); });
  if (existing) {
    if (!identity.email_verified) {
      throw http::ApiError::conflict(
          "EMAIL_TAKEN", "An account with this email already exists. Log in with your password.");
    }
    if (!existing->email_verified) take_over_unverified(deps, *existing);
    deps.db.write([&](soci::session& sql) {
      store::insert_identity(sql, provider, identity.subject, existing->id, *email, now);
    });
    return {*existing, false};
  }

  NewAccount account;
  account.email = *email;
  account.email_verified = identity.email_verified;
  const auto name = optional_string(body, "name");
  account.display_name = domain::clean_profile_text(name.value_or(identity.name.value_or("")));
  account.marketing_opt_in = optional_bool(body, "marketingOptIn").value_or(false);
  if (const auto referral = optional_string(body, "referralCode");
      referral && !trim(*referral).empty()) {
    account.referral_code = std::string(trim(*referral));
  }
  auto user = create_account(deps, account);
  deps.db.write([&](soci::session& sql) {
    store::insert_identity(sql, provider, identity.subject, user.id, *email, now);
  });
  return {user, true};
}

http::Response oauth_sign_in(Context& ctx) {
  auto& deps = ctx.deps();
  const auto& provider = ctx.param("provider");
  if (provider != "google" && provider != "apple") {
    throw http::ApiError::not_found("Unknown sign-in provider \"" + provider + "\".");
  }
  const auto label = provider_label(provider);
  if (!deps.id_tokens.configured(provider)) {
    throw http::ApiError::bad_request("PROVIDER_UNAVAILABLE",
                                      label + " sign-in is not set up on this server.");
  }
  const auto& body = ctx.body();
  const auto token = require_string(body, "idToken");
  optional_string(body, "name");  // type-checked here, used for new accounts
  optional_string(body, "referralCode");
  optional_bool(body, "marketingOptIn");

  auth::VerifiedIdentity identity;
  try {
    identity = deps.id_tokens.verify(provider, token);
  } catch (const auth::IdTokenError& e) {
    log_info(provider + " sign-in refused: " + e.what());
    throw http::ApiError(401, "INVALID_TOKEN",
                         "Could not verify your " + label + " sign-in. Please try again.");
  }
  auto outcome = resolve_identity(deps, provider, identity, body);
  sign_in(ctx, outcome.user.id);
  auto record = user_json(outcome.user);
  record["isNewUser"] = outcome.is_new;
  return http::Response::json(record);
}

void register_routes(Router& router, Deps&) {
  router.get("/auth/providers", providers).public_route().non_blocking();
  router.post("/auth/oauth/:provider", oauth_sign_in).public_route().returns("User");
}

}  // namespace

TUVO_API_AREA(auth_social, register_routes);

}  // namespace tuvo::api
