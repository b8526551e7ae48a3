/*
 * Turns JWK entries into OpenSSL public keys and checks RS256 tokens against them. JwkSet::parse
 * builds the set once, and verify_rs256 then decodes a token, picks the key by the header's kid
 * and verifies the signature over the token's original text. OpenSSL objects are held in owning
 * pointers, so a throw at any step frees what was made before it.
 */
#include "auth/jwt.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include "util/bounded_json.hpp"
#include "util/crypto.hpp"

namespace tuvo::auth {

namespace {

// Makes an OpenSSL free function part of the deleter's type, so the pointers below carry no extra
// state.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

constexpr int kMinRsaBits = 2048;

// Reads a base64url value as a big-endian unsigned integer, the form JWK uses for the modulus and
// exponent. An empty value is refused, as it would otherwise become the number zero.
BnPtr big_number(const std::string& b64url) {
  auto bytes = base64url_decode(b64url);
  if (!bytes || bytes->empty()) throw JwtError("a key component is not base64url");
  BnPtr bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes->data()),
                     static_cast<int>(bytes->size()), nullptr));
  if (!bn) throw JwtError("a key component could not be read");
  return bn;
}

}  // namespace

class RsaPublicKey {
 public:
  RsaPublicKey(std::string kid, PkeyPtr key) : kid_(std::move(kid)), key_(std::move(key)) {}
  const std::string& kid() const { return kid_; }
  EVP_PKEY* get() const { return key_.get(); }

 private:
  std::string kid_;
  PkeyPtr key_;
};

namespace {

// Builds the key from its modulus n and exponent e through OpenSSL's parameter builder. A missing
// or non-string member makes the json library throw its own exception type, which is why parse
// catches std::exception and not just JwtError.
std::shared_ptr<const RsaPublicKey> rsa_key_from_jwk(const nlohmann::json& jwk) {
  const auto n = big_number(jwk.at("n").get<std::string>());
  const auto e = big_number(jwk.at("e").get<std::string>());
  ParamBldPtr bld(OSSL_PARAM_BLD_new());
  if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
    throw JwtError("the key could not be assembled");
  }
  // The builder only refers to the big numbers until this call copies them, so n and e must stay
  // alive up to here.
  ParamPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    throw JwtError("the key could not be assembled");
  }
  // Takes ownership at once, so the length check below can throw without leaking the key.
  PkeyPtr key(raw);
  if (EVP_PKEY_get_bits(key.get()) < kMinRsaBits) throw JwtError("the key is too short");
  return std::make_shared<RsaPublicKey>(jwk.value("kid", std::string()), std::move(key));
}

}  // namespace

// An unusable document throws, but an unusable entry is just left out. The set can therefore come
// back empty, in which case find answers null for every kid.
JwkSet JwkSet::parse(std::string_view json_text) {
  JwkSet set;
  auto parsed = parse_bounded_json(json_text);
  if (!parsed.value) throw JwtError("the key set is not JSON");
  nlohmann::json doc = std::move(*parsed.value);
  if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array()) {
    throw JwtError("the key set has no \"keys\" array");
  }
  for (const auto& jwk : doc["keys"]) {
    if (!jwk.is_object() || jwk.value("kty", "") != "RSA") continue;
    // "use" and "alg" are optional in a JWK, so an entry is skipped only when one is present and
    // names something else.
    if (jwk.contains("use") && jwk["use"] != "sig") continue;
    if (jwk.contains("alg") && jwk["alg"] != "RS256") continue;
    try {
      set.keys_.push_back(rsa_key_from_jwk(jwk));
    } catch (const std::exception&) {
      // A malformed key does not spoil the others.
    }
  }
  return set;
}

// The pointer belongs to the set and is valid only while the set lives. An empty kid matches only
// when there is a single key, so no choice is made between several; if two keys share a kid, the
// first one wins.
const RsaPublicKey* JwkSet::find(std::string_view kid) const {
  if (kid.empty()) return keys_.size() == 1 ? keys_.front().get() : nullptr;
  for (const auto& k : keys_) {
    if (k->kid() == kid) return k.get();
  }
  return nullptr;
}

// Requires exactly two dots. For "aa.bb.cc" first is 2 and second is 5, so the payload is the 2
// characters from position 3. The signature part is not decoded here, so a token with a bad one
// still passes.
DecodedJwt decode_jwt(std::string_view token) {
  const auto first = token.find('.');
  const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    throw JwtError("the token is not a compact JWS");
  }
  const auto header = base64url_decode(token.substr(0, first));
  const auto payload = base64url_decode(token.substr(first + 1, second - first - 1));
  if (!header || !payload) throw JwtError("the token is not base64url");
  auto parsed_header = parse_bounded_json(*header);
  auto parsed_payload = parse_bounded_json(*payload);
  if (!parsed_header.value || !parsed_payload.value) throw JwtError("the token is not JSON");
  DecodedJwt out;
  out.header = std::move(*parsed_header.value);
  out.payload = std::move(*parsed_payload.value);
  if (!out.header.is_object() || !out.payload.is_object()) {
    throw JwtError("the token is not a JSON object");
  }
  return out;
}

DecodedJwt verify_rs256(std::string_view token, const JwkSet& keys) {
  auto decoded = decode_jwt(token);
  const auto alg = decoded.header.value("alg", std::string());
  // The algorithm is fixed here and not taken from the token, so a header naming "none" or an HMAC
  // algorithm is refused before a key is looked up.
  if (alg != "RS256") throw JwtError("the token is not signed with RS256");
  const auto kid = decoded.header.value("kid", std::string());
  const RsaPublicKey* key = keys.find(kid);
  if (key == nullptr) throw JwtError("no key matches the token");

  const auto last_dot = token.rfind('.');
  // The signature covers the encoded header and payload with the dot between them, exactly as
  // received. Serialising the decoded JSON again could give different bytes.
  const auto signing_input = token.substr(0, last_dot);
  const auto signature = base64url_decode(token.substr(last_dot + 1));
  if (!signature || signature->empty()) throw JwtError("the signature is not base64url");

  MdCtxPtr md(EVP_MD_CTX_new());
  if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key->get()) != 1) {
    throw JwtError("the signature could not be checked");
  }
  const int ok = EVP_DigestVerify(
      md.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
      reinterpret_cast<const unsigned char*>(signing_input.data()), signing_input.size());
  // OpenSSL answers 1 for a match, 0 for a mismatch and may answer a negative number on error, so
  // a plain truth test would accept errors.
  if (ok != 1) throw JwtError("the signature does not match");
  return decoded;
}

}  // namespace tuvo::auth
