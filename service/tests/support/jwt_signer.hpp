#pragma once
// Signs ID tokens the way Google and Apple do (RS256), with a key pair made for the test, and
// writes the matching JWKS file for the server's --google-jwks / --apple-jwks.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tuvo::test {

class JwtSigner {
 public:
  explicit JwtSigner(std::string kid = "test-key", int bits = 2048);
  ~JwtSigner();
  JwtSigner(const JwtSigner&) = delete;
  JwtSigner& operator=(const JwtSigner&) = delete;

  // {"keys": [{"kty": "RSA", "kid", "alg": "RS256", "use": "sig", "n", "e"}]}
  nlohmann::json jwks() const;
  void write_jwks(const std::filesystem::path& file) const;

  // A compact JWS over `payload` with the given header fields (alg and kid by default).
  std::string sign(const nlohmann::json& payload,
                   const nlohmann::json& header_overrides = {}) const;

  // Claims of a typical Google ID token for `client_id`, valid for an hour from now.
  static nlohmann::json google_claims(const std::string& client_id, const std::string& subject,
                                      const std::string& email, bool email_verified = true);

  const std::string& kid() const { return kid_; }

 private:
  struct Key;
  std::string kid_;
  std::unique_ptr<Key> key_;
};

std::string base64url(const std::string& bytes);

}  // namespace tuvo::test
