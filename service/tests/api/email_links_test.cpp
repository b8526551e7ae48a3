// The e-mailed links: forgotten password, reset, e-mail verification.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

class EmailLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { user = client.register_user("ada@example.com"); }

  // Reads the token from the newest reset mail, so it must be called after the forgot-password
  // request it belongs to. If there is none, the check fails and an empty text is returned, which
  // lets the test go on without reading an empty optional.
  std::string reset_token() {
    auto t = server.latest_token("ada@example.com", "/reset-password");
    EXPECT_TRUE(t.has_value());
    return t.value_or("");
  }

  // These tests ask for several links to one address in a row; the mail limits per recipient
  // have their own tests (auth_limits_test.cpp).
  TestServer server{with_args({"--mails-per-minute", "100", "--mails-per-hour", "100"})};
  // Declared after the server, whose origin it needs.
  HttpClient client{server.origin()};
  nlohmann::json user;
};

TEST_F(EmailLinksTest, ForgotPasswordMailsALinkToTheResetPage) {
  HttpClient anon(server.origin());
  // The address is written in capitals on purpose: the mail must still reach the account
  // registered in lower case.
  auto r = anon.post("/auth/forgot-password", {{"email", "ADA@example.com"}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.json, nlohmann::json({{"ok", true}}));
  const auto link = server.latest_link("ada@example.com", "/reset-password");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->rfind("http://127.0.0.1:8787/reset-password?token=", 0), 0u);
  EXPECT_NE(server.mails_to("ada@example.com").back().find("Subject: Reset your Tuvo password"),
            std::string::npos);
}

// Status and body must be the same for both addresses, or the answer would tell a stranger who has
// an account. The only difference is the mail, which isn't sent for the unknown address.
TEST_F(EmailLinksTest, ForgotPasswordDoesNotRevealWhetherAnAccountExists) {
  HttpClient anon(server.origin());
  auto known = anon.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  auto unknown = anon.post("/auth/forgot-password", {{"email", "nobody@example.com"}});
  EXPECT_EQ(known.status, unknown.status);
  EXPECT_EQ(known.body, unknown.body);
  EXPECT_TRUE(server.mails_to("nobody@example.com").empty());
}

TEST_F(EmailLinksTest, ForgotPasswordRejectsAMalformedAddress) {
  auto r = client.post("/auth/forgot-password", {{"email", "not an address"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_message(), "Please enter a valid email address.");
}

TEST_F(EmailLinksTest, ResetSetsTheNewPasswordAndSignsOutEverywhere) {
  // The reset is done by a second client, so that `client` keeps the session from registration and
  // can show that it has ended.
  HttpClient anon(server.origin());
  anon.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  auto r = anon.post("/auth/reset-password",
                     {{"token", reset_token()}, {"newPassword", "brand new secret"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], user["id"]);
  EXPECT_EQ(r.json["emailVerified"], true);  // the link proved the address
  EXPECT_FALSE(anon.session.has_value());    // the reset page sends people to sign in

  EXPECT_EQ(client.get("/auth/me").status, 401);  // the old session is gone
  // The password from registration must stop working, not just gain a second one beside it.
  EXPECT_EQ(anon.post("/auth/login", {{"email", "ada@example.com"}, {"password", "correct horse"}})
                .status,
            401);
  anon.login("ada@example.com", "brand new secret");
}

TEST_F(EmailLinksTest, AResetLinkWorksOnce) {
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  // The token is kept in a variable so that the same one is sent twice.
  const auto token = reset_token();
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", token}, {"newPassword", "first new one"}})
          .status,
      200);
  // A different password is sent the second time, and the refusal must come from the used token,
  // as the password itself is long enough.
  auto again =
      client.post("/auth/reset-password", {{"token", token}, {"newPassword", "second new one"}});
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.error_code(), "INVALID_TOKEN");
  EXPECT_NE(again.error_message().find("invalid or has expired"), std::string::npos);
}

// Asking again cancels the earlier link. The first token is tried while the second is still
// unused, so its refusal comes from being replaced and not from a reset that has already happened.
TEST_F(EmailLinksTest, OnlyTheLatestResetLinkWorks) {
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  const auto first = reset_token();
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  const auto second = reset_token();
  ASSERT_NE(first, second);
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", first}, {"newPassword", "first new one"}})
          .status,
      400);
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", second}, {"newPassword", "second new one"}})
          .status,
      200);
}

// The password has to be checked before the token is used up. If it were the other way round,
// someone who typed a short password would need a new mail.
TEST_F(EmailLinksTest, ARejectedNewPasswordLeavesTheLinkWorking) {
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  const auto token = reset_token();
  auto weak = client.post("/auth/reset-password", {{"token", token}, {"newPassword", "short"}});
  EXPECT_EQ(weak.status, 400);
  EXPECT_EQ(weak.error_message(), "Password must be at least 8 characters.");
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", token}, {"newPassword", "long enough now"}})
          .status,
      200);
}

TEST_F(EmailLinksTest, AnExpiredResetLinkIsRefused) {
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  const auto token = reset_token();
  // Moves the expiry of all stored tokens into the past, which stands in for waiting.
  server.sql("UPDATE account_tokens SET expires_at = '2000-01-01T00:00:00.000Z'");
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", token}, {"newPassword", "long enough now"}})
          .status,
      400);
}

TEST_F(EmailLinksTest, TokensAreStoredOnlyAsDigests) {
  client.post("/auth/forgot-password", {{"email", "ada@example.com"}});
  const auto token = reset_token();
  // The token in the mail must not be readable from the table. A SHA-256 digest is 32 bytes, which
  // makes 64 hex digits.
  for (const auto& row : server.query("SELECT token_hash FROM account_tokens")) {
    EXPECT_NE(row[0], token);
    EXPECT_EQ(row[0].size(), 64u);  // hex SHA-256
  }
}

TEST_F(EmailLinksTest, VerifyEmailMarksTheAddressConfirmedOnce) {
  // Registration has already sent this link, so the test doesn't ask for one.
  const auto token = server.latest_token("ada@example.com", "/verify-email");
  ASSERT_TRUE(token);
  HttpClient browser(server.origin());  // the link may be opened anywhere
  auto r = browser.post("/auth/verify-email", {{"token", *token}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["emailVerified"], true);
  // The session that was open before sees the change at once, without signing in again.
  EXPECT_EQ(client.get("/auth/me").json["emailVerified"], true);
  auto again = browser.post("/auth/verify-email", {{"token", *token}});
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.error_message(), "This verification link is invalid or has expired.");
}

// Tokens are tied to their purpose. The token is fresh and the password long enough, so only the
// wrong kind of token can explain the 400.
TEST_F(EmailLinksTest, AVerificationTokenCannotResetThePassword) {
  const auto token = server.latest_token("ada@example.com", "/verify-email");
  ASSERT_TRUE(token);
  EXPECT_EQ(
      client.post("/auth/reset-password", {{"token", *token}, {"newPassword", "long enough now"}})
          .status,
      400);
}

TEST_F(EmailLinksTest, ResendVerificationSendsAFreshLink) {
  const auto first = server.latest_token("ada@example.com", "/verify-email");
  auto r = client.post("/auth/resend-verification");
  EXPECT_EQ(r.status, 200);
  const auto second = server.latest_token("ada@example.com", "/verify-email");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // The older link is tried first, while the address is still unconfirmed, so the refusal shows
  // that the new link replaced it.
  EXPECT_EQ(client.post("/auth/verify-email", {{"token", *first}}).status, 400);
  EXPECT_EQ(client.post("/auth/verify-email", {{"token", *second}}).status, 200);
  // Once verified, nothing more is sent.
  const auto count = server.mails_to("ada@example.com").size();
  // The request still answers 200 for a confirmed address; only the unchanged number of mails
  // shows that nothing went out.
  EXPECT_EQ(client.post("/auth/resend-verification").status, 200);
  EXPECT_EQ(server.mails_to("ada@example.com").size(), count);
}

TEST_F(EmailLinksTest, ResendVerificationNeedsASession) {
  HttpClient anon(server.origin());
  EXPECT_EQ(anon.post("/auth/resend-verification").status, 401);
}

// One row of the table below: the body to post, where to post it, and the error code it must give.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores,
// and must be unique.
struct BadLinkBody {
  const char* name;
  const char* path;
  nlohmann::json body;
  const char* code;
};

// Takes the server and the registered client from EmailLinksTest and adds the table row as a
// parameter; each row gets a server of its own.
class EmailLinkBodies : public EmailLinksTest, public ::testing::WithParamInterface<BadLinkBody> {};

TEST_P(EmailLinkBodies, AreRejected) {
  auto r = client.post(GetParam().path, GetParam().body);
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(r.error_code(), GetParam().code);
  // The wording is left open here, but there must be a message to show.
  EXPECT_FALSE(r.error_message().empty());
}

// The codes keep the causes apart: MISSING_FIELD when the key is absent, INVALID_FIELD when the
// value isn't text, and INVALID_TOKEN when it is text but matches no token. The new passwords are
// long enough, so they can't be the reason for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, EmailLinkBodies,
    ::testing::Values(
        BadLinkBody{"ResetWithoutToken",
                    "/auth/reset-password",
                    {{"newPassword", "long enough"}},
                    "MISSING_FIELD"},
        BadLinkBody{"ResetWithUnknownToken",
                    "/auth/reset-password",
                    {{"token", "nope"}, {"newPassword", "long enough"}},
                    "INVALID_TOKEN"},
        BadLinkBody{"ResetTokenNotText",
                    "/auth/reset-password",
                    {{"token", 7}, {"newPassword", "long enough"}},
                    "INVALID_FIELD"},
        BadLinkBody{"VerifyWithoutToken", "/auth/verify-email", nlohmann::json::object(),
                    "MISSING_FIELD"},
        BadLinkBody{"VerifyWithEmptyToken", "/auth/verify-email", {{"token", ""}}, "INVALID_TOKEN"},
        BadLinkBody{"ForgotWithoutEmail", "/auth/forgot-password", nlohmann::json::object(),
                    "MISSING_FIELD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuvo::test
