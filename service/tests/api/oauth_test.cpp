// Social sign-in with provider ID tokens, verified against keys the test makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>

#include "support/http_client.hpp"
#include "support/jwt_signer.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Each test signs ID tokens itself and posts them to a real server process, then checks the
// account, the session or the refusal that comes back. signer() owns the signing key and
// jwks_file() writes its key set to disk, which the fixture does before the server starts because
// the path goes in as an argument. Both providers are given the same key file, so the issuer and
// audience claims are what tell their tokens apart. The parameterised part starts from one
// acceptable set of claims and spoils it in a single respect per row, expecting the same answer
// each time.
constexpr const char* kClientId = "tuvo-web.apps.example";
constexpr const char* kAppleId = "app.tuvo.signin";

// One key pair for the whole suite (key generation is slow under sanitizers).
JwtSigner& signer() {
  // Built on the first call, so no key is generated until a test needs one. The ID "key-1" also
  // appears in the hand-made header and the second signer below, and must stay the same in all
  // three places.
  static JwtSigner s("key-1");
  return s;
}

std::filesystem::path jwks_file() {
  // The lambda runs once per process, so later calls only return the path. The process ID in the
  // name keeps test processes running in parallel from overwriting each other's key file.
  static const auto path = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("tuvo-jwks-" + std::to_string(::getpid()) + ".json");
    signer().write_jwks(p);
    return p;
  }();
  return path;
}

class OAuthTest : public ::testing::Test {
 protected:
  // Calling jwks_file() while building the arguments guarantees that the file exists by the time
  // the server is launched.
  OAuthTest()
      : server(with_args({"--google-client-id", kClientId, "--google-jwks", jwks_file().string(),
                          "--apple-client-id", kAppleId, "--apple-jwks", jwks_file().string()})) {}

  // Posts the claims as a signed token plus optional body fields. A default `extra` is JSON null,
  // which the first string-keyed access turns into an object, so callers may leave it out.
  HttpResult google(HttpClient& c, const nlohmann::json& claims, nlohmann::json extra = {}) {
    extra["idToken"] = signer().sign(claims);
    return c.post("/auth/oauth/google", extra);
  }

  // Must be declared before `client`, whose initialiser asks the server for its origin.
  TestServer server;
  HttpClient client{server.origin()};
};

// Unix time in seconds, the unit of the "exp" and "nbf" claims. Milliseconds here would put the
// "expired" time far in the future.
long long now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The whole object is compared, so an unset iOS client ID has to appear as null rather than be
// left out, and an extra key fails the test.
TEST_F(OAuthTest, ProvidersComeFromTheSettings) {
  auto r = client.get("/auth/providers");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json, nlohmann::json({{"googleClientId", kClientId},
                                    {"googleIosClientId", nullptr},
                                    {"appleClientId", kAppleId},
                                    {"apple", true}}));
}

TEST(OAuthUnconfigured, NoProvidersAndSignInIsRefused) {
  TestServer server;
  HttpClient client(server.origin());
  auto r = client.get("/auth/providers");
  EXPECT_EQ(r.json, nlohmann::json({{"googleClientId", nullptr},
                                    {"googleIosClientId", nullptr},
                                    {"appleClientId", nullptr},
                                    {"apple", false}}));
  // The token is unusable too, yet the answer concerns the missing setup: 400
  // PROVIDER_UNAVAILABLE, not the 401 INVALID_TOKEN a configured server gives.
  auto sign_in = client.post("/auth/oauth/google", {{"idToken", "x.y.z"}});
  EXPECT_EQ(sign_in.status, 400);
  EXPECT_EQ(sign_in.error_code(), "PROVIDER_UNAVAILABLE");
  EXPECT_EQ(sign_in.error_message(), "Google sign-in is not set up on this server.");
}

// The address arrives in mixed case and is expected back in lower case. The second sign-in, from a
// client with no session, carries the same subject and must reach the same account.
TEST_F(OAuthTest, AFirstSignInCreatesTheAccount) {
  auto r = google(client, JwtSigner::google_claims(kClientId, "g-1", "Ada@Example.com"),
                  {{"name", "Ada Lovelace"}, {"marketingOptIn", false}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["isNewUser"], true);
  EXPECT_EQ(r.json["email"], "ada@example.com");
  EXPECT_EQ(r.json["displayName"], "Ada Lovelace");
  EXPECT_EQ(r.json["hasPassword"], false);
  EXPECT_EQ(r.json["emailVerified"], true);
  // Shows that the sign-in also left this client with a working session.
  EXPECT_EQ(client.get("/auth/me").json["id"], r.json["id"]);

  HttpClient laptop(server.origin());
  auto again = google(laptop, JwtSigner::google_claims(kClientId, "g-1", "ada@example.com"));
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.json["isNewUser"], false);
  EXPECT_EQ(again.json["id"], r.json["id"]);
}

TEST_F(OAuthTest, AppleTokensAreCheckedAgainstTheAppleSettings) {
  // The Google claims serve as a template: the audience is Apple's from the start, and the issuer
  // and verified flag are replaced below.
  auto claims = JwtSigner::google_claims(kAppleId, "apple-1", "relay@privaterelay.appleid.com");
  claims["iss"] = "https://appleid.apple.com";
  claims["email_verified"] = "true";  // Apple sends text
  auto r =
      client.post("/auth/oauth/apple", {{"idToken", signer().sign(claims)}, {"name", "Ada L"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["isNewUser"], true);
  EXPECT_EQ(r.json["displayName"], "Ada L");
  // A Google-issued token is not an Apple token.
  auto google_claims = JwtSigner::google_claims(kAppleId, "apple-2", "x@example.com");
  // The audience is right and the key is known, so the issuer is the only ground for refusing this
  // token.
  EXPECT_EQ(client.post("/auth/oauth/apple", {{"idToken", signer().sign(google_claims)}}).status,
            401);
}

TEST_F(OAuthTest, LinksToThePasswordAccountWithTheSameVerifiedAddress) {
  const auto user = client.register_user("ada@example.com");
  const auto token = server.latest_token("ada@example.com", "/verify-email");
  // Proving the address first is what lets the password survive the link; the next test takes the
  // same path without this step and the password is dropped.
  ASSERT_EQ(client.post("/auth/verify-email", {{"token", *token}}).status, 200);

  HttpClient phone(server.origin());
  auto r = google(phone, JwtSigner::google_claims(kClientId, "g-7", "ada@example.com"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], user["id"]);
  EXPECT_EQ(r.json["isNewUser"], false);
  EXPECT_EQ(r.json["hasPassword"], true);
  EXPECT_EQ(client.get("/auth/me").status, 200);  // the password device stays signed in
}

// The provider vouches for the address and the earlier registration never did, so the account
// keeps its ID but loses its password and its open session.
TEST_F(OAuthTest, LinkingToAnUnprovenAccountDropsItsPasswordAndSessions) {
  // Someone opened an account in Ada's name without ever proving the address.
  HttpClient squatter(server.origin());
  const auto squatted = squatter.register_user("ada@example.com", "squatter secret");
  auto r = google(client, JwtSigner::google_claims(kClientId, "g-ada", "ada@example.com"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], squatted["id"]);
  EXPECT_EQ(r.json["hasPassword"], false);
  EXPECT_EQ(r.json["emailVerified"], true);
  EXPECT_EQ(squatter.get("/auth/me").status, 401);
  EXPECT_EQ(
      squatter.post("/auth/login", {{"email", "ada@example.com"}, {"password", "squatter secret"}})
          .status,
      401);
}

// The last argument marks the address as unverified by the provider. Linking on such a claim would
// hand over an account on an unproven address, so the request ends in a conflict and no session.
TEST_F(OAuthTest, AnUnverifiedProviderAddressDoesNotTakeOverAnAccount) {
  client.register_user("ada@example.com");
  HttpClient other(server.origin());
  auto r = google(other, JwtSigner::google_claims(kClientId, "g-x", "ada@example.com", false));
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.error_code(), "EMAIL_TAKEN");
  EXPECT_FALSE(other.session.has_value());
}

TEST_F(OAuthTest, ASocialAccountCanSetAFirstPasswordThroughTheResetLink) {
  ASSERT_EQ(google(client, JwtSigner::google_claims(kClientId, "g-1", "ada@example.com")).status,
            200);
  HttpClient anon(server.origin());
  // With no password stored, a login must fail like one with a wrong password, whatever is typed.
  EXPECT_EQ(
      anon.post("/auth/login", {{"email", "ada@example.com"}, {"password", "anything at all"}})
          .status,
      401);
  ASSERT_EQ(client.post("/auth/forgot-password", {{"email", "ada@example.com"}}).status, 200);
  // The newest mail is the one checked. Its subject speaks of setting a password, since this
  // account has none to reset.
  EXPECT_NE(server.mails_to("ada@example.com").back().find("Subject: Set a password"),
            std::string::npos);
  const auto token = server.latest_token("ada@example.com", "/reset-password");
  ASSERT_TRUE(token);
  // Sent by the client without a session, so the token from the mail is the only proof of
  // identity.
  auto r =
      anon.post("/auth/reset-password", {{"token", *token}, {"newPassword", "my first password"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["hasPassword"], true);
  anon.login("ada@example.com", "my first password");
}

// There is no password to confirm, so an empty body is enough. Afterwards the old session must no
// longer be accepted.
TEST_F(OAuthTest, ASocialOnlyAccountDeletesWithoutAPassword) {
  ASSERT_EQ(google(client, JwtSigner::google_claims(kClientId, "g-1", "ada@example.com")).status,
            200);
  EXPECT_EQ(client.post("/auth/delete-account", nlohmann::json::object()).status, 200);
  EXPECT_EQ(client.get("/auth/me").status, 401);
}

// `token` is a function so that signing and reading the clock happen inside the running test, not
// when the table is registered. `name` becomes part of the test name, so it must be unique and
// hold only letters, digits or underscores.
struct BadToken {
  const char* name;
  std::function<std::string()> token;
};

class OAuthRejects : public OAuthTest, public ::testing::WithParamInterface<BadToken> {};

// Every row expects the same code and message, so the reply does not reveal which check failed.
TEST_P(OAuthRejects, TheToken) {
  auto r = client.post("/auth/oauth/google", {{"idToken", GetParam().token()}});
  EXPECT_EQ(r.status, 401) << r.body;
  EXPECT_EQ(r.error_code(), "INVALID_TOKEN");
  EXPECT_EQ(r.error_message(), "Could not verify your Google sign-in. Please try again.");
  EXPECT_FALSE(client.session.has_value());
}

// A fresh copy on each call, so a row can edit its claims without affecting the others. The same
// values are accepted in the sign-in tests above, which means the edit is what causes a refusal.
nlohmann::json claims() { return JwtSigner::google_claims(kClientId, "g-1", "ada@example.com"); }

INSTANTIATE_TEST_SUITE_P(
    Table, OAuthRejects,
    ::testing::Values(BadToken{"WrongAudience",
                               [] {
                                 auto c = claims();
                                 // Edited before signing, so the signature still matches and only
                                 // the audience is wrong. The other rows that change a claim work
                                 // the same way.
                                 c["aud"] = "someone-else";
                                 return signer().sign(c);
                               }},
                      BadToken{"WrongIssuer",
                               [] {
                                 auto c = claims();
                                 c["iss"] = "https://evil.example";
                                 return signer().sign(c);
                               }},
                      BadToken{"Expired",
                               [] {
                                 auto c = claims();
                                 // A full hour in the past, well clear of small clock differences
                                 // between test and server.
                                 c["exp"] = now_seconds() - 3600;
                                 return signer().sign(c);
                               }},
                      BadToken{"NoExpiry",
                               [] {
                                 auto c = claims();
                                 // Without this claim the token would be good forever, so its
                                 // absence must count as a failure.
                                 c.erase("exp");
                                 return signer().sign(c);
                               }},
                      BadToken{"NotYetValid",
                               [] {
                                 auto c = claims();
                                 c["nbf"] = now_seconds() + 3600;
                                 return signer().sign(c);
                               }},
                      BadToken{"NoSubject",
                               [] {
                                 auto c = claims();
                                 // The subject is the provider's stable identifier for the user;
                                 // without it there is nothing to tie the account to.
                                 c.erase("sub");
                                 return signer().sign(c);
                               }},
                      BadToken{"UnknownKey",
                               [] {
                                 // The claims are good, but the header names a key ID that the
                                 // server's key file does not contain.
                                 return signer().sign(claims(), {{"kid", "key-2"}});
                               }},
                      BadToken{"AlgNone",
                               [] {
                                 // Assembled by hand because it has to end in an empty signature.
                                 // The key ID is a known one, which leaves the algorithm as the
                                 // reason to refuse.
                                 return base64url(R"({"alg":"none","kid":"key-1"})") + "." +
                                        base64url(claims().dump()) + ".";
                               }},
                      BadToken{"AlgHs256",
                               [] {
                                 // Names a symmetric algorithm, under which the published key
                                 // would have to act as a shared secret; the server must not let
                                 // the header choose that.
                                 return signer().sign(claims(), {{"alg", "HS256"}});
                               }},
                      BadToken{"TamperedPayload",
                               [] {
                                 auto token = signer().sign(claims());
                                 auto c = claims();
                                 c["email"] = "mallory@example.com";
                                 const auto first = token.find('.');
                                 const auto last = token.rfind('.');
                                 // Keeps the header and signature and swaps the middle. For
                                 // "hh.pp.ss", first is 2 and last is 5, giving "hh." + new
                                 // payload + ".ss", so the signature no longer covers the content.
                                 return token.substr(0, first + 1) + base64url(c.dump()) +
                                        token.substr(last);
                               }},
                      BadToken{"SignedByAnotherKey",
                               [] {
                                 // Same key ID but a different key pair: the lookup by ID succeeds
                                 // and the signature check itself has to fail.
                                 static JwtSigner stranger("key-1");
                                 return stranger.sign(claims());
                               }},
                      BadToken{"Garbage", [] { return std::string("not-a-token"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The token is malformed as well, but the unknown provider decides the answer.
TEST_F(OAuthTest, UnknownProviderIs404) {
  auto r = client.post("/auth/oauth/myspace", {{"idToken", "x"}});
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.error_message().empty());
}

// The token passes verification, so this is a 400 with its own code rather than the 401 given for
// tokens that cannot be verified.
TEST_F(OAuthTest, ATokenWithoutAnAddressIsRefused) {
  auto c = claims();
  c.erase("email");
  auto r = client.post("/auth/oauth/google", {{"idToken", signer().sign(c)}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_code(), "EMAIL_REQUIRED");
}

TEST_F(OAuthTest, TheTokenFieldIsRequired) {
  auto r = client.post("/auth/oauth/google", nlohmann::json::object());
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_message(), "\"idToken\" is required.");
}

}  // namespace
}  // namespace tuvo::test
