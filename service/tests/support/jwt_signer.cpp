/*
 * Makes an RSA key pair and uses it both to publish a public key set and to sign tokens that
 * verify against it. The constructor generates the key; jwks() exports its modulus and exponent,
 * and sign() builds the header, payload and signature, all through base64url(). The two sides are
 * tied together by kid_, which goes into the key set and, unless overridden, into each token
 * header. A key lasts as long as its signer, so a token and the key set must come from the same
 * object.
 */
#include "support/jwt_signer.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tuvo::test {

struct JwtSigner::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

// Encodes three bytes as four characters and adds no "=" padding, as JWS requires. One leftover
// byte gives two characters and two give three: "M" is 0x4D, so v is 0x4D0000, the indexes are 19
// and 16, and the result is "TQ".
std::string base64url(const std::string& bytes) {
  static const char* const table =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts stop bytes above 127 from being sign-extended and spoiling the higher bits.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {table[(v >> 18) & 63], table[(v >> 12) & 63], table[(v >> 6) & 63], table[v & 63]};
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    if (i + 1 < bytes.size()) out += table[(v >> 6) & 63];
  }
  return out;
}

namespace {

// Gives the number in big-endian order with no leading zero bytes, the form a JWK needs for "n"
// and "e".
std::string bn_bytes(const BIGNUM* bn) {
  std::string out(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

}  // namespace

JwtSigner::JwtSigner(std::string kid, int bits)
    : kid_(std::move(kid)), key_(std::make_unique<Key>()) {
  key_->pkey = EVP_RSA_gen(static_cast<unsigned>(bits));
  if (key_->pkey == nullptr) throw std::runtime_error("RSA key generation failed");
}

// Defined here because unique_ptr needs the complete Key type to delete it, and the header only
// declares it.
JwtSigner::~JwtSigner() = default;

nlohmann::json JwtSigner::jwks() const {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  // Starting from null pointers makes OpenSSL allocate both numbers, which is why they are freed
  // below.
  EVP_PKEY_get_bn_param(key_->pkey, OSSL_PKEY_PARAM_RSA_N, &n);
  EVP_PKEY_get_bn_param(key_->pkey, OSSL_PKEY_PARAM_RSA_E, &e);
  nlohmann::json key = {{"kty", "RSA"},
                        {"kid", kid_},
                        {"alg", "RS256"},
                        {"use", "sig"},
                        {"n", base64url(bn_bytes(n))},
                        {"e", base64url(bn_bytes(e))}};
  BN_free(n);
  BN_free(e);
  return {{"keys", nlohmann::json::array({key})}};
}

void JwtSigner::write_jwks(const std::filesystem::path& file) const {
  std::ofstream out(file);
  out << jwks().dump();
}

std::string JwtSigner::sign(const nlohmann::json& payload,
                            const nlohmann::json& header_overrides) const {
  nlohmann::json header = {{"alg", "RS256"}, {"kid", kid_}, {"typ", "JWT"}};
  // Overrides can replace "alg" or "kid" or add fields, but the signature below is still made with
  // RSA and SHA-256 by this key, so a test can build a token whose header doesn't fit. The default
  // argument is null and adds nothing.
  for (const auto& [k, v] : header_overrides.items()) header[k] = v;
  const std::string input = base64url(header.dump()) + "." + base64url(payload.dump());
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  std::size_t len = 0;
  EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key_->pkey);
  // The first call, with no output buffer, only asks for the largest signature size; the second
  // signs and sets the real length. A 2048-bit key gives 256 bytes, or 342 characters once
  // encoded.
  EVP_DigestSign(md, nullptr, &len, reinterpret_cast<const unsigned char*>(input.data()),
                 input.size());
  std::string signature(len, '\0');
  EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &len,
                 reinterpret_cast<const unsigned char*>(input.data()), input.size());
  signature.resize(len);
  EVP_MD_CTX_free(md);
  return input + "." + base64url(signature);
}

nlohmann::json JwtSigner::google_claims(const std::string& client_id, const std::string& subject,
                                        const std::string& email, bool email_verified) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return {{"iss", "https://accounts.google.com"},
          {"aud", client_id},
          {"sub", subject},
          {"email", email},
          {"email_verified", email_verified},
          {"iat", now},
          {"exp", now + 3600}};
}

}  // namespace tuvo::test
