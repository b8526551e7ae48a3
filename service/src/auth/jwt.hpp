#pragma once
// RS256 JSON Web Tokens: JSON Web Key sets and signature verification (OpenSSL).
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuvo::auth {

class JwtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RsaPublicKey;

// The RSA signing keys of one JWKS document ({"keys": [...]}); other key types are skipped.
class JwkSet {
 public:
  // Throws JwtError when the document is not a key set.
  static JwkSet parse(std::string_view json_text);

  // The key with this id; with an empty id, the only key when there is exactly one.
  const RsaPublicKey* find(std::string_view kid) const;
  std::size_t size() const { return keys_.size(); }

 private:
  std::vector<std::shared_ptr<const RsaPublicKey>> keys_;
};

struct DecodedJwt {
  nlohmann::json header;
  nlohmann::json payload;
};

// Splits and decodes a compact JWS without checking anything (to read "kid" first).
DecodedJwt decode_jwt(std::string_view token);

// Checks that the token is RS256, signed by a key of `keys`; answers its header and payload.
// Throws JwtError with the reason otherwise. Claims are the caller's to check.
DecodedJwt verify_rs256(std::string_view token, const JwkSet& keys);

}  // namespace tuvo::auth
