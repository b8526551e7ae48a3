/*
 * Checks RS256 token verification against a key set, using tokens signed by a test signer. The
 * signer's public keys are dumped to JSON and parsed back, so each test takes the path from key
 * document to verified claims. Bad tokens and bad key documents throw JwtError, while unusable
 * keys inside a good document are skipped.
 */
#include "auth/jwt.hpp"

#include <gtest/gtest.h>

#include "support/jwt_signer.hpp"

namespace tuvo::auth {
namespace {

// One signer is shared, so the tokens and the key sets in all tests come from the same key pair.
// It is created on first use.
test::JwtSigner& signer() {
  static test::JwtSigner s("k1");
  return s;
}

TEST(Jwt, VerifiesAGoodSignatureAndAnswersTheClaims) {
  const auto keys = JwkSet::parse(signer().jwks().dump());
  ASSERT_EQ(keys.size(), 1u);
  const auto decoded = verify_rs256(signer().sign({{"sub", "1"}, {"n", 2}}), keys);
  EXPECT_EQ(decoded.payload["sub"], "1");
  EXPECT_EQ(decoded.header["kid"], "k1");
}

// An empty kid counts as naming no key; with a single key in the set the choice is still clear.
TEST(Jwt, FindsTheOnlyKeyWhenTheTokenNamesNone) {
  const auto keys = JwkSet::parse(signer().jwks().dump());
  const auto token = signer().sign({{"sub", "1"}}, {{"kid", ""}});
  EXPECT_NO_THROW(verify_rs256(token, keys));
}

// Each token breaks one rule: the number of parts, the signature, the algorithm or the key id. The
// last one claims alg none with an empty signature, which must not pass as unsigned but valid.
TEST(Jwt, RefusesBadTokens) {
  const auto keys = JwkSet::parse(signer().jwks().dump());
  const auto good = signer().sign({{"sub", "1"}});
  const std::vector<std::string> bad = {
      "",
      "a.b",
      "a.b.c.d",
      good.substr(0, good.size() - 4) + "AAAA",           // signature changed
      signer().sign({{"sub", "1"}}, {{"alg", "RS512"}}),  // not RS256
      signer().sign({{"sub", "1"}}, {{"kid", "other"}}),  // unknown key
      test::base64url(R"({"alg":"none"})") + "." + test::base64url("{}") + ".",
  };
  for (const auto& token : bad) EXPECT_THROW(verify_rs256(token, keys), JwtError) << token;
}

// Only the signer's own key survives: the others have the wrong type, the wrong use or too short a
// modulus. A document without a keys list is an error, not an empty set.
TEST(JwkSet, SkipsKeysItCannotUse) {
  auto doc = signer().jwks();
  doc["keys"].push_back({{"kty", "EC"}, {"kid", "ec"}});
  doc["keys"].push_back(
      {{"kty", "RSA"}, {"kid", "enc"}, {"use", "enc"}, {"n", "AQAB"}, {"e", "AQAB"}});
  doc["keys"].push_back(
      {{"kty", "RSA"}, {"kid", "tiny"}, {"n", "AQAB"}, {"e", "AQAB"}});  // too short
  const auto keys = JwkSet::parse(doc.dump());
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_THROW(JwkSet::parse("not json"), JwtError);
  EXPECT_THROW(JwkSet::parse("{}"), JwtError);
}

}  // namespace
}  // namespace tuvo::auth
