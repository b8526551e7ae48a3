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
#include "commands/accounts.hpp"
#include "domain/accounts/account_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "util/log.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

// An empty setting means not configured, which the client sees as null.
nlohmann::json text_or_null(const std::string& value) {
  return value.empty() ? nlohmann::json(nullptr) : nlohmann::json(value);
}

// Anything but "apple" is labelled Google, so callers must have ruled out other providers first,
// as oauth_sign_in does.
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

// The details of an account opened by this sign-in.
commands::NewAccount new_account(const nlohmann::json& body,
                                 const auth::VerifiedIdentity& identity) {
  commands::NewAccount account;
  const auto name = optional_string(body, "name");
  // A name sent in the body wins over the one in the verified identity; with neither, empty text
  // is cleaned and stored.
  account.display_name = domain::clean_profile_text(name.value_or(identity.name.value_or("")));
  account.marketing_opt_in = optional_bool(body, "marketingOptIn").value_or(false);
  if (const auto referral = optional_string(body, "referralCode");
      referral && !trim(*referral).empty()) {
    account.referral_code = std::string(trim(*referral));
  }
  return account;
}

// Checks run from cheap to costly: a known provider, one that is set up, well-typed fields, then
// the token. Nothing is written to an account until the token has been verified.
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
  // These three results are dropped. Reading the fields now means a wrongly typed one is refused
  // before the token is verified.
  optional_string(body, "name");  // type-checked here, used for new accounts
  optional_string(body, "referralCode");
  optional_bool(body, "marketingOptIn");

  auth::VerifiedIdentity identity;
  try {
    identity = deps.id_tokens.verify(provider, token);
  } catch (const auth::IdTokenError& e) {
    // The exact reason goes to the log only; the client gets a general message. Errors other than
    // IdTokenError are not caught here and do not turn into a 401.
    log_info(provider + " sign-in refused: " + e.what());
    throw http::ApiError(401, "INVALID_TOKEN",
                         "Could not verify your " + label + " sign-in. Please try again.");
  }
  // The new-account details are built on each sign-in, because only the outcome tells whether an
  // account was opened.
  const auto outcome = commands::sign_in_with_provider(
      deps.db, deps.sessions, deps.events, provider, identity, new_account(body, identity));
  sign_in(ctx, outcome.user.id);
  auto record = user_json(outcome.user);
  // Added on top of the usual user record, so the client can tell a sign-up from a return visit.
  record["isNewUser"] = outcome.is_new;
  return http::Response::json(record);
}

void register_routes(Router& router, Deps&) {
  // The handler only reads settings already in memory, with no database access, which is what
  // suits it to non_blocking.
  router.get("/auth/providers", providers).public_route().non_blocking();
  router.post("/auth/oauth/:provider", oauth_sign_in).public_route().returns("User");
}

}  // namespace

TUVO_API_AREA(auth_social, register_routes);

}  // namespace tuvo::api
