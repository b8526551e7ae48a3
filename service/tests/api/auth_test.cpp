// Signing up, signing in and out, and the session cookie, against the real server.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Drives the account endpoints over HTTP and checks status, error code, message and cookie, and
// often asks /auth/me afterwards whether a session works. Googletest builds a new fixture object
// for each test, so each one gets its own server and a client pointed at it. A further HttpClient
// on the same origin plays another device with its own session. server must stay declared before
// client, because members are initialised in declaration order and the client needs the server's
// origin. The last test stands outside the fixture, since its server needs a different start
// option.
class AuthTest : public ::testing::Test {
 protected:
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(AuthTest, RegisterAnswersTheUserAndSignsIn) {
  // The address has blanks around it and capitals inside; the answer must show it trimmed and in
  // lower case.
  auto r = client.post("/auth/register", {{"email", "  Ada@Example.COM "},
                                          {"password", "correct horse"},
                                          {"marketingOptIn", true},
                                          {"referralCode", "friend-1"}});
  // ASSERT, not EXPECT: an error answer has none of the fields read below, and reading createdAt
  // as a string would throw.
  ASSERT_EQ(r.status, 201) << r.body;
  EXPECT_EQ(r.json["email"], "ada@example.com");
  EXPECT_EQ(r.json["displayName"], nullptr);
  EXPECT_EQ(r.json["avatarUrl"], nullptr);
  EXPECT_EQ(r.json["bio"], nullptr);
  EXPECT_EQ(r.json["hasPassword"], true);
  EXPECT_EQ(r.json["emailVerified"], false);
  EXPECT_TRUE(r.json["id"].is_string());
  EXPECT_EQ(r.json["createdAt"].get<std::string>().size(), 24u);  // YYYY-MM-DDTHH:MM:SS.mmmZ

  // The cookie: HttpOnly, SameSite=Lax, a 30-day Max-Age (the desktop jar keeps only cookies
  // with an expiry), not Secure on plain http.
  EXPECT_NE(client.last_set_cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(client.last_set_cookie.find("SameSite=Lax"), std::string::npos);
  // 30 days * 24 hours * 3600 seconds = 2592000.
  EXPECT_NE(client.last_set_cookie.find("Max-Age=2592000"), std::string::npos);
  EXPECT_NE(client.last_set_cookie.find("Path=/"), std::string::npos);
  // EQ here, unlike the checks above: npos means that the text is absent. AuthSecureOrigin at the
  // end covers the https case.
  EXPECT_EQ(client.last_set_cookie.find("Secure"), std::string::npos);

  // The same client now sends the cookie it was just given, so a 200 shows that registering also
  // signed in. Comparing whole objects keeps both endpoints answering in the same shape.
  auto me = client.get("/auth/me");
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json, r.json);
}

TEST_F(AuthTest, RegisterSendsAVerificationLinkToTheInterface) {
  client.register_user("ada@example.com");
  const auto link = server.latest_link("ada@example.com", "/verify-email");
  ASSERT_TRUE(link.has_value());
  // Searching backwards from position 0 can match only at the very start, so the result is 0 for a
  // matching prefix and npos otherwise.
  EXPECT_EQ(link->rfind("http://127.0.0.1:8787/verify-email?token=", 0), 0u) << *link;
}

// One row of the table below: the body to post and the refusal expected for it. name becomes the
// last part of the test name, so it must be unique and hold only letters, digits or underscores.
struct BadRegistration {
  const char* name;
  nlohmann::json body;
  long status;
  const char* code;
  const char* message;
};

// Takes server and client from AuthTest and adds the row as a parameter, so each row runs against
// its own server.
class RegisterRejects : public AuthTest, public ::testing::WithParamInterface<BadRegistration> {};

TEST_P(RegisterRejects, WithAClearMessage) {
  const auto& c = GetParam();
  auto r = client.post("/auth/register", c.body);
  EXPECT_EQ(r.status, c.status) << r.body;
  EXPECT_EQ(r.error_code(), c.code);
  EXPECT_EQ(r.error_message(), c.message);
  // A refused registration must not leave the client signed in.
  EXPECT_FALSE(client.session.has_value());
}

// Each row breaks one rule and keeps the rest of the body valid, so the expected code points to
// that rule. ShortPassword has 7 characters, one below the minimum of 8. BlankPassword has 8
// spaces, long enough for the length rule, so it reaches the rule about blanks. The lambda at the
// end supplies the readable test names, such as Table/RegisterRejects.WithAClearMessage/NoAt.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterRejects,
    ::testing::Values(BadRegistration{"NoDotInDomain",
                                      {{"email", "ada@example"}, {"password", "correct horse"}},
                                      400,
                                      "INVALID_EMAIL",
                                      "Please enter a valid email address."},
                      BadRegistration{"NoAt",
                                      {{"email", "ada.example.com"}, {"password", "correct horse"}},
                                      400,
                                      "INVALID_EMAIL",
                                      "Please enter a valid email address."},
                      BadRegistration{"TwoAts",
                                      {{"email", "a@b@example.com"}, {"password", "correct horse"}},
                                      400,
                                      "INVALID_EMAIL",
                                      "Please enter a valid email address."},
                      BadRegistration{
                          "BlankInside",
                          {{"email", "a da@example.com"}, {"password", "correct horse"}},
                          400,
                          "INVALID_EMAIL",
                          "Please enter a valid email address."},
                      BadRegistration{"ShortPassword",
                                      {{"email", "ada@example.com"}, {"password", "1234567"}},
                                      400,
                                      "INVALID_PASSWORD",
                                      "Password must be at least 8 characters."},
                      BadRegistration{"BlankPassword",
                                      {{"email", "ada@example.com"}, {"password", "        "}},
                                      400,
                                      "INVALID_PASSWORD",
                                      "Password cannot be blank or only spaces."},
                      BadRegistration{"MissingEmail",
                                      {{"password", "correct horse"}},
                                      400,
                                      "MISSING_FIELD",
                                      "\"email\" is required."},
                      BadRegistration{"MissingPassword",
                                      {{"email", "ada@example.com"}},
                                      400,
                                      "MISSING_FIELD",
                                      "\"password\" is required."},
                      BadRegistration{"EmailNotText",
                                      {{"email", 42}, {"password", "correct horse"}},
                                      400,
                                      "INVALID_FIELD",
                                      "\"email\" must be a string."},
                      BadRegistration{"MarketingNotBoolean",
                                      {{"email", "ada@example.com"},
                                       {"password", "correct horse"},
                                       {"marketingOptIn", "yes"}},
                                      400,
                                      "INVALID_FIELD",
                                      "\"marketingOptIn\" must be true or false."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthTest, RegisterRefusesATakenAddressWhateverItsCase) {
  client.register_user("ada@example.com");
  // A second client without a session, so the refusal has to do with the address and not with
  // being signed in already.
  HttpClient other(server.origin());
  auto r = other.post("/auth/register",
                      {{"email", "ADA@example.com"}, {"password", "another password"}});
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.error_code(), "EMAIL_TAKEN");
  EXPECT_EQ(r.error_message(), "An account with this email already exists. Log in instead.");
}

TEST_F(AuthTest, LoginWithTheRightPasswordSignsIn) {
  const auto user = client.register_user("ada@example.com");
  HttpClient laptop(server.origin());
  // Sign-in must clean up the address as registration does (here a leading blank and capitals), or
  // the account would not be found.
  const auto signed_in = laptop.login(" ADA@example.com", "correct horse");
  EXPECT_EQ(signed_in["id"], user["id"]);
  EXPECT_EQ(laptop.get("/auth/me").json["id"], user["id"]);
}

TEST_F(AuthTest, LoginFailuresLookTheSameForAWrongPasswordAndAnUnknownAddress) {
  client.register_user("ada@example.com");
  HttpClient other(server.origin());
  auto wrong = other.post("/auth/login", {{"email", "ada@example.com"}, {"password", "nope nope"}});
  auto unknown =
      other.post("/auth/login", {{"email", "bob@example.com"}, {"password", "correct horse"}});
  // Both answers go through the same checks, so a difference in status, code or message, which
  // would tell which addresses have an account, fails the test.
  for (const auto* r : {&wrong, &unknown}) {
    EXPECT_EQ(r->status, 401);
    EXPECT_EQ(r->error_code(), "INVALID_CREDENTIALS");
    EXPECT_EQ(r->error_message(), "Incorrect email or password.");
  }
  EXPECT_FALSE(other.session.has_value());
}

TEST_F(AuthTest, RepeatedLoginFailuresAreLimitedPerAddress) {
  client.register_user("ada@example.com");
  HttpClient attacker(server.origin());
  // Ten wrong guesses, guess-0 to guess-9, still get the plain 401; the eleventh attempt below is
  // the first to get 429. ASSERT ends the test if the limit sets in early.
  for (int i = 0; i < 10; ++i) {
    auto r = attacker.post(
        "/auth/login", {{"email", "ada@example.com"}, {"password", "guess-" + std::to_string(i)}});
    ASSERT_EQ(r.status, 401);
  }
  // Even the right password waits now.
  auto r =
      attacker.post("/auth/login", {{"email", "ada@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.error_code(), "TOO_MANY_ATTEMPTS");
  EXPECT_NE(r.error_message().find("Too many sign-in attempts"), std::string::npos);
  // Asserted because the next line dereferences it. stoi also relies on the header being a number
  // of seconds and not the date form that HTTP allows too.
  ASSERT_TRUE(r.header("retry-after").has_value());
  EXPECT_GT(std::stoi(*r.header("retry-after")), 0);
  EXPECT_FALSE(attacker.session.has_value());
  // Another address from the same client is not affected.
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  // Sent by the very client that was just limited, so the 200 shows that the failures counted
  // against the address and not against the sender.
  EXPECT_EQ(
      attacker.post("/auth/login", {{"email", "bob@example.com"}, {"password", "correct horse"}})
          .status,
      200);
}

TEST_F(AuthTest, MeWithoutASessionIs401) {
  auto r = client.get("/auth/me");
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.error_code(), "UNAUTHENTICATED");
  EXPECT_FALSE(r.error_message().empty());
  // Setting session by hand replaces the cookie the client sends. A value of the wrong shape must
  // get the same 401 as no cookie, not a 400 or a server error.
  client.session = "not-a-real-token";
  EXPECT_EQ(client.get("/auth/me").status, 401);
  client.session = std::string(43, 'A');  // well-formed but unknown
  EXPECT_EQ(client.get("/auth/me").status, 401);
}

TEST_F(AuthTest, LogoutEndsTheSession) {
  client.register_user("ada@example.com");
  // Copied before signing out, because the answer clears client.session and the old value is
  // needed again below.
  const auto token = *client.session;
  auto r = client.post("/auth/logout");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.json, nlohmann::json({{"ok", true}}));
  EXPECT_FALSE(client.session.has_value());  // the cookie was cleared (Max-Age=0)
  client.session = token;                    // a copy of the old cookie no longer works
  // A cleared cookie alone would satisfy the earlier check; this one shows that the server itself
  // has dropped the session.
  EXPECT_EQ(client.get("/auth/me").status, 401);
}

TEST_F(AuthTest, LogoutWithoutASessionStillAnswersOk) {
  // With no session to end, signing out succeeds anyway and does not answer 401, so repeating it
  // does no harm.
  EXPECT_EQ(client.post("/auth/logout").status, 200);
}

TEST_F(AuthTest, LogoutEndsOnlyThatDevicesSession) {
  client.register_user("ada@example.com");
  HttpClient phone(server.origin());
  // Signing in gives the phone a session of its own, next to the one client got by registering.
  phone.login("ada@example.com");
  client.post("/auth/logout");
  EXPECT_EQ(phone.get("/auth/me").status, 200);
}

TEST_F(AuthTest, TheSessionSurvivesARestart) {
  const auto user = client.register_user("ada@example.com");
  server.restart();
  // The restarted server may listen on another port, so the client is given the origin again while
  // it keeps its cookie. The 200 below then shows that sessions outlive the process.
  client.set_origin(server.origin());
  auto me = client.get("/auth/me");
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(me.json["id"], user["id"]);
}

TEST_F(AuthTest, ANewAccountStartsWithAPersonalWorkspaceAndAnInbox) {
  const auto user = client.register_user("ada@example.com");
  // Read straight from the database: the lists area builds on these rows.
  const auto rows = server.query(
      "SELECT w.name, w.is_personal, l.name, l.kind, l.parent_id FROM workspaces w"
      " JOIN lists l ON l.workspace_id = w.id WHERE w.owner_id = '" +
      user["id"].get<std::string>() + "'");
  // The join gives one row per list, so one row means a single list in all the user's workspaces.
  // ASSERT also guards rows[0] below, where values arrive as text: "1" for the flag and "NULL" for
  // the missing parent.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"Personal Workspace", "1", "Inbox", "list", "NULL"}));
}

TEST(AuthSecureOrigin, TheCookieIsSecureWhenThePublicOriginIsHttps) {
  // The option changes the origin shown to users, not the one the server listens on: the client
  // still connects through server.origin(), as a proxy that handles TLS would.
  TestServer server(with_args({"--public-origin", "https://tuvo.example"}));
  HttpClient client(server.origin());
  client.register_user("ada@example.com");
  // The leading "; " matches Secure as an attribute of its own and not as part of some other text.
  EXPECT_NE(client.last_set_cookie.find("; Secure"), std::string::npos);
  const auto link = server.latest_link("ada@example.com", "/verify-email");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->rfind("https://tuvo.example/verify-email?token=", 0), 0u);
}

}  // namespace
}  // namespace tuvo::test
