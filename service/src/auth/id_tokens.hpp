#pragma once
// Verification of the ID tokens that Google and Apple sign-in hand to the client: an RS256
// signature by one of the provider's published keys, the issuer, the audience (our client id)
// and the expiry. Keys come from a configured JWKS file or URL and are cached.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "auth/jwt.hpp"

namespace tuvo::auth {

struct ProviderSettings {
  std::string name;                    // "google" or "apple"
  std::vector<std::string> audiences;  // accepted client ids; empty: provider not configured
  std::vector<std::string> issuers;
  std::string jwks_source;  // file path or URL
};

struct VerifiedIdentity {
  std::string subject;
  std::optional<std::string> email;
  bool email_verified = false;
  std::optional<std::string> name;
};

class IdTokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IdTokenVerifier {
 public:
  explicit IdTokenVerifier(std::vector<ProviderSettings> providers,
                           std::chrono::seconds clock_leeway = std::chrono::seconds(60));

  bool configured(std::string_view provider) const;
  // Throws IdTokenError with the reason (for the log) when the token is not acceptable.
  VerifiedIdentity verify(std::string_view provider, std::string_view token);

 private:
  struct Provider {
    ProviderSettings settings;
    std::mutex mutex;
    std::shared_ptr<const JwkSet> keys;
    std::chrono::steady_clock::time_point loaded{};
  };
  std::shared_ptr<const JwkSet> keys_for(Provider& provider, const std::string& kid);
  Provider* find(std::string_view name);
  const Provider* find(std::string_view name) const;

  std::vector<std::unique_ptr<Provider>> providers_;
  std::chrono::seconds leeway_;
};

// The standard settings for a provider ("google" or "apple") with its issuers and default keys.
ProviderSettings google_provider(std::vector<std::string> client_ids, std::string jwks_source);
ProviderSettings apple_provider(std::vector<std::string> client_ids, std::string jwks_source);

}  // namespace tuvo::auth
