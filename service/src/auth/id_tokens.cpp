/*
 * Turns an ID token into a verified identity. verify finds the provider, reads the key id from the
 * still unverified header, gets the key set from keys_for and has the signature checked before it
 * looks at the claims. Key sets are cached per provider under that provider's own mutex, so a slow
 * download for one does not hold up the other.
 */
#include "auth/id_tokens.hpp"

#include <algorithm>

#include "auth/fetch_text.hpp"
#include "util/time.hpp"

namespace tuvo::auth {

namespace {

constexpr auto kKeysMaxAge = std::chrono::hours(1);
// Spaces out the downloads that unknown key ids can cause, since the id comes from a token not yet
// verified.
constexpr auto kRefetchAfterMiss = std::chrono::seconds(10);

// Accepts both the JSON boolean and the string "true"; a missing claim or one of another type
// counts as false.
bool claim_true(const nlohmann::json& payload, const char* name) {
  if (!payload.contains(name)) return false;
  const auto& v = payload[name];
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) return v.get<std::string>() == "true";
  return false;
}

// An empty string counts as absent, so callers need only one check.
std::optional<std::string> claim_text(const nlohmann::json& payload, const char* name) {
  if (payload.contains(name) && payload[name].is_string() &&
      !payload[name].get<std::string>().empty()) {
    return payload[name].get<std::string>();
  }
  return std::nullopt;
}

long long claim_seconds(const nlohmann::json& payload, const char* name) {
  if (!payload.contains(name) || !payload[name].is_number()) {
    throw IdTokenError(std::string("the token has no \"") + name + "\" claim");
  }
  return payload[name].get<long long>();
}

}  // namespace

ProviderSettings google_provider(std::vector<std::string> client_ids, std::string jwks_source) {
  // An empty source selects the provider's published key set.
  if (jwks_source.empty()) jwks_source = "https://www.googleapis.com/oauth2/v3/certs";
  return {"google",
          std::move(client_ids),
          {"https://accounts.google.com", "accounts.google.com"},
          std::move(jwks_source)};
}

ProviderSettings apple_provider(std::vector<std::string> client_ids, std::string jwks_source) {
  if (jwks_source.empty()) jwks_source = "https://appleid.apple.com/auth/keys";
  return {"apple", std::move(client_ids), {"https://appleid.apple.com"}, std::move(jwks_source)};
}

IdTokenVerifier::IdTokenVerifier(std::vector<ProviderSettings> providers,
                                 std::chrono::seconds clock_leeway)
    : leeway_(clock_leeway) {
  for (auto& p : providers) {
    // An unset client id arrives as an empty string. Left in, it would make the provider look
    // configured and would match a token with an empty audience.
    std::erase_if(p.audiences, [](const std::string& a) { return a.empty(); });
    // Held by pointer because the mutex makes a Provider immovable.
    auto provider = std::make_unique<Provider>();
    provider->settings = std::move(p);
    providers_.push_back(std::move(provider));
  }
}

IdTokenVerifier::Provider* IdTokenVerifier::find(std::string_view name) {
  for (auto& p : providers_) {
    if (p->settings.name == name) return p.get();
  }
  return nullptr;
}

const IdTokenVerifier::Provider* IdTokenVerifier::find(std::string_view name) const {
  for (const auto& p : providers_) {
    if (p->settings.name == name) return p.get();
  }
  return nullptr;
}

bool IdTokenVerifier::configured(std::string_view provider) const {
  const Provider* p = find(provider);
  return p != nullptr && !p->settings.audiences.empty();
}

// Reloads the set when there is none, when it is over an hour old, or when it lacks this key id
// and is over 10 seconds old, which picks up newly rotated keys early. The lock is held during the
// download, so concurrent callers wait and then share its result. The shared pointer keeps a set
// alive for its user after a later call replaces it.
std::shared_ptr<const JwkSet> IdTokenVerifier::keys_for(Provider& provider,
                                                        const std::string& kid) {
  const std::lock_guard lock(provider.mutex);
  const auto now = std::chrono::steady_clock::now();
  const bool stale = !provider.keys || now - provider.loaded > kKeysMaxAge;
  const bool missing = provider.keys && provider.keys->find(kid) == nullptr &&
                       now - provider.loaded > kRefetchAfterMiss;
  if (stale || missing) {
    try {
      provider.keys =
          std::make_shared<const JwkSet>(JwkSet::parse(fetch_text(provider.settings.jwks_source)));
      // Set only on success: after a failed reload the old time stays, and the next call that
      // needs a reload tries again.
      provider.loaded = now;
    } catch (const std::exception& e) {
      if (!provider.keys) throw IdTokenError(std::string("keys unavailable: ") + e.what());
      // Keep using the keys we have.
    }
  }
  return provider.keys;
}

VerifiedIdentity IdTokenVerifier::verify(std::string_view provider_name, std::string_view token) {
  Provider* provider = find(provider_name);
  if (provider == nullptr || provider->settings.audiences.empty()) {
    throw IdTokenError("provider not configured");
  }
  DecodedJwt decoded;
  try {
    // Used only to pick the key; the claims below come from the result of verify_rs256.
    const auto unverified = decode_jwt(token);
    const auto keys = keys_for(*provider, unverified.header.value("kid", std::string()));
    decoded = verify_rs256(token, *keys);
  } catch (const JwtError& e) {
    throw IdTokenError(e.what());
  }
  const auto& claims = decoded.payload;

  // A missing issuer becomes an empty string, which is in neither provider's issuer list.
  const auto issuer = claim_text(claims, "iss").value_or("");
  const auto& issuers = provider->settings.issuers;
  if (std::find(issuers.begin(), issuers.end(), issuer) == issuers.end()) {
    throw IdTokenError("unexpected issuer");
  }

  bool audience_ok = false;
  const auto& audiences = provider->settings.audiences;
  const auto accepts = [&](const nlohmann::json& a) {
    return a.is_string() &&
           std::find(audiences.begin(), audiences.end(), a.get<std::string>()) != audiences.end();
  };
  // The audience may be one string or an array; in an array, one accepted client id is enough.
  if (claims.contains("aud")) {
    if (claims["aud"].is_array()) {
      audience_ok = std::any_of(claims["aud"].begin(), claims["aud"].end(), accepts);
    } else {
      audience_ok = accepts(claims["aud"]);
    }
  }
  if (!audience_ok) throw IdTokenError("unexpected audience");

  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()).count();
  // The leeway allows for clocks that differ. With 60 s, an expiry of 1000 is accepted up to 1060
  // and refused from 1061; a missing expiry throws.
  if (claim_seconds(claims, "exp") + leeway_.count() < now) throw IdTokenError("the token expired");
  // This claim is optional, but once present it must be a number. With 60 s of leeway, a value of
  // 1000 is accepted from 940 on.
  if (claims.contains("nbf") && claim_seconds(claims, "nbf") - leeway_.count() > now) {
    throw IdTokenError("the token is not valid yet");
  }

  VerifiedIdentity id;
  id.subject = claim_text(claims, "sub").value_or("");
  if (id.subject.empty()) throw IdTokenError("the token has no subject");
  id.email = claim_text(claims, "email");
  id.email_verified = claim_true(claims, "email_verified");
  id.name = claim_text(claims, "name");
  return id;
}

}  // namespace tuvo::auth
