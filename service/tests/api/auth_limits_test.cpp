// The limits on signing in, signing up and the e-mailed links, and the password rules, against
// the real server. Requests from different clients are told apart through a trusted proxy
// (the test itself) naming them in X-Forwarded-For.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using nlohmann::json;

// A POST to an API path from the client at `address` (through the trusted proxy 127.0.0.1).
HttpResult post_from(HttpClient& client, const std::string& address, const std::string& path,
                     const json& body) {
  // request takes the full path, so "/api" is added here; the client's post and get calls are
  // given paths without it.
  return client.request("POST", "/api" + path, body.dump(),
                        {"Content-Type: application/json", "X-Forwarded-For: " + address});
}

// Runs `count` calls of `call(i)` at once, one thread each; answers the statuses by count.
std::map<long, int> in_parallel(int count, const std::function<long(int)>& call) {
  // Sized before the threads start, so each thread writes its own element and needs no lock.
  // Growing the vector while they run would move the elements under them.
  std::vector<long> statuses(count);
  std::vector<std::thread> threads;
  // i is captured by value because the loop changes it while earlier threads may still be reading
  // it.
  for (int i = 0; i < count; ++i) threads.emplace_back([&, i] { statuses[i] = call(i); });
  // All threads must have ended before the statuses are read, and destroying a thread that was not
  // joined would end the program.
  for (auto& t : threads) t.join();
  std::map<long, int> out;
  for (const long s : statuses) ++out[s];
  return out;
}

// A different password for each number, so no guess repeats an earlier one within a test.
std::string wrong(int i) { return "wrong guess " + std::to_string(i); }

// --- Sign-in -----------------------------------------------------------------------------------

class SignInLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { owner.register_user("ada@example.com"); }
  TestServer server{with_args({"--trusted-proxy", "127.0.0.1"})};
  HttpClient owner{server.origin()};
};

TEST_F(SignInLimitsTest, AGuesserLocksOutOnlyItselfAndTheOwnerStillSignsInFromElsewhere) {
  HttpClient attacker(server.origin());
  for (int i = 0; i < 10; ++i) {
    // Ten failures are still answered as wrong passwords; the block starts with the eleventh
    // attempt.
    ASSERT_EQ(post_from(attacker, "203.0.113.9", "/auth/login",
                        {{"email", "ada@example.com"}, {"password", wrong(i)}})
                  .status,
              401);
  }
  // This attempt uses the right password. A 429 therefore shows that a blocked client is turned
  // away whatever it sends, and cannot learn that it guessed correctly.
  const auto blocked = post_from(attacker, "203.0.113.9", "/auth/login",
                                 {{"email", "ada@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(blocked.status, 429);
  EXPECT_EQ(blocked.error_code(), "TOO_MANY_ATTEMPTS");

  HttpClient phone(server.origin());
  // Same account and same password from another address: the failures were held against the
  // guessing client, not the account as a whole.
  const auto ok = post_from(phone, "198.51.100.20", "/auth/login",
                            {{"email", "ada@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(ok.status, 200) << ok.body;
}

TEST_F(SignInLimitsTest, ParallelWrongPasswordsNeverGetPastTheLimit) {
  const auto statuses = in_parallel(40, [&](int i) {
    // Each thread has its own client, so no connection or session is shared between threads.
    HttpClient c(server.origin());
    return post_from(c, "203.0.113.9", "/auth/login",
                     {{"email", "ada@example.com"}, {"password", wrong(i)}})
        .status;
  });
  // A status that never occurred is missing from the map, and at() would throw for it, so it is
  // answered as 0.
  const auto count = [&](long status) { return statuses.count(status) ? statuses.at(status) : 0; };
  // A guess that found every hashing slot taken is answered 503 and not counted; none may be
  // checked past the limit of ten.
  EXPECT_LE(count(401), 10);
  EXPECT_GE(count(429), 1);
  // The three counts must make up all 40 guesses, so any other status, a 200 or a 500 for
  // instance, fails the test.
  EXPECT_EQ(count(401) + count(429) + count(503), 40);
  // Whatever the race left, the guesses still counted stop at ten.
  for (int i = count(401); i < 10; ++i) {
    // If the race left 7 checked guesses, this loop sends 3 more, and each must still be checked
    // and answered 401. Fewer would mean that attempts answered 503 had been counted.
    HttpClient c(server.origin());
    ASSERT_EQ(post_from(c, "203.0.113.9", "/auth/login",
                        {{"email", "ada@example.com"}, {"password", wrong(100 + i)}})
                  .status,
              401);
  }
  HttpClient late(server.origin());
  // Ten guesses are now on record however the race went, so this one has to be refused.
  EXPECT_EQ(post_from(late, "203.0.113.9", "/auth/login",
                      {{"email", "ada@example.com"}, {"password", wrong(200)}})
                .status,
            429);
}

TEST(SignInProxies, XForwardedForFromAnUntrustedPeerChangesNothing) {
  TestServer server;  // no trusted proxy
  HttpClient owner(server.origin());
  owner.register_user("ada@example.com");
  HttpClient attacker(server.origin());
  int refused = 0;
  for (int i = 0; i < 12; ++i) {
    // A fresh made-up address on every try: without a trusted proxy they are all one client.
    const auto r = post_from(attacker, "192.0.2." + std::to_string(i + 1), "/auth/login",
                             {{"email", "ada@example.com"}, {"password", wrong(i)}});
    // Refusals are counted rather than expected at a given try; the total is compared after the
    // loop.
    if (r.status == 429) ++refused;
  }
  // Twelve tries less the ten allowed leave two. Had the header been believed, each try would have
  // come from a new client and none would be refused.
  EXPECT_EQ(refused, 2);
}

TEST(SignInBackOff, FailuresFromManyClientsHoldBackThoseClientsButNotAFreshOne) {
  // The limit for one client is 5 and the limit for one e-mail address is 4. The test stays below
  // the first so that only the second can act.
  TestServer server(with_args(
      {"--trusted-proxy", "127.0.0.1", "--login-limit", "5", "--login-address-limit", "4"}));
  HttpClient owner(server.origin());
  owner.register_user("ada@example.com");
  HttpClient c(server.origin());
  // Two clients with two failures each make four for the address, while neither is near its own
  // limit of five.
  for (const char* client : {"10.0.0.1", "10.0.0.2"}) {
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(post_from(c, client, "/auth/login",
                          {{"email", "ada@example.com"}, {"password", wrong(i)}})
                    .status,
                401);
    }
  }
  EXPECT_EQ(post_from(c, "10.0.0.1", "/auth/login",
                      {{"email", "ada@example.com"}, {"password", wrong(9)}})
                .status,
            429)
      << "four failures reached the address-wide four: clients that failed wait";
  // This client has no failures of its own, so the full count for the address does not hold it
  // back. Otherwise anybody could lock the owner out by guessing.
  EXPECT_EQ(post_from(c, "10.0.0.3", "/auth/login",
                      {{"email", "ada@example.com"}, {"password", "correct horse"}})
                .status,
            200);
}

// --- Sign-up and e-mailed links ----------------------------------------------------------------

struct LimitedRoute {
  const char* path;
  // "{i}" in the body is replaced by the number of the request, so each one names another address
  // or token.
  json body;
  // Set for the route that acts on the signed-in account; the test then registers first with the
  // same client.
  bool needs_session;
};

TEST(AccountRequestLimits, EachCostlyAccountRouteIsLimitedPerClient) {
  // The addresses differ from request to request, so the limit per address does not interfere with
  // the one being tested.
  const std::vector<LimitedRoute> routes = {
      {"/auth/register", {{"email", "new{i}@example.com"}, {"password", "correct horse"}}, false},
      {"/auth/forgot-password", {{"email", "someone{i}@example.com"}}, false},
      {"/auth/reset-password", {{"token", "bogus{i}"}, {"newPassword", "correct horse"}}, false},
      {"/auth/verify-email", {{"token", "bogus{i}"}}, false},
      {"/auth/resend-verification", json::object(), true},
  };
  for (const auto& route : routes) {
    // A new server for each route starts the counters at zero. The limit per address is set to 100
    // because resending a verification always concerns the same address and must be stopped by the
    // limit per client.
    TestServer server(with_args({"--trusted-proxy", "127.0.0.1", "--account-request-limit", "3",
                                 "--account-address-limit", "100"}));
    HttpClient c(server.origin());
    // Signed up from the proxy itself, another client than the one below.
    if (route.needs_session) c.register_user("ada@example.com");
    const int allowed = 3;
    // Runs one time more than allowed: requests 0, 1 and 2 pass and request 3 is refused.
    for (int i = 0; i <= allowed; ++i) {
      auto body = route.body.dump();
      // Works on the JSON text and replaces the three characters of "{i}" until none is left. The
      // digits put in never contain the mark, so the loop ends.
      for (auto at = body.find("{i}"); at != std::string::npos; at = body.find("{i}")) {
        body.replace(at, 3, std::to_string(i));
      }
      const auto r = post_from(c, "203.0.113.9", route.path, json::parse(body));
      if (i < allowed) {
        // Anything but 429 will do, since the bogus tokens are refused for other reasons. Those
        // refusals still count towards the limit.
        EXPECT_NE(r.status, 429) << route.path << " #" << i;
      } else {
        EXPECT_EQ(r.status, 429) << route.path << ": " << r.body;
        EXPECT_EQ(r.error_code(), "TOO_MANY_REQUESTS") << route.path;
        // Only the presence of Retry-After is checked, not its value, which depends on timing.
        EXPECT_TRUE(r.header("retry-after").has_value()) << route.path;
      }
    }
    // Another client is not affected.
    HttpClient other(server.origin());
    EXPECT_NE(
        post_from(other, "198.51.100.20", "/auth/forgot-password", {{"email", "x@example.com"}})
            .status,
        429)
        << route.path;
  }
}

TEST(AccountRequestLimits, SignUpsAndLinkRequestsForOneAddressAreLimitedWhateverTheClient) {
  TestServer server(with_args({"--trusted-proxy", "127.0.0.1", "--account-address-limit", "2"}));
  HttpClient c(server.origin());
  for (int i = 0; i < 2; ++i) {
    // Each request comes from another client, so only the count for the e-mail address can build
    // up. No such account exists, and the answer is 200 all the same.
    EXPECT_EQ(post_from(c, "10.0.0." + std::to_string(i + 1), "/auth/forgot-password",
                        {{"email", "ada@example.com"}})
                  .status,
              200);
  }
  // A sign-up is refused after two reset requests, which shows that both kinds of request share
  // one count per address.
  EXPECT_EQ(post_from(c, "10.0.0.9", "/auth/register",
                      {{"email", "ada@example.com"}, {"password", "correct horse"}})
                .status,
            429);
}

TEST(ResetPassword, BogusLinksAreRefusedWithoutHashingSoTheyNeverFindHashingBusy) {
  // One hashing slot and no waiting room: hashing a password for each of these resets would
  // leave some of them without a slot (503). The token is checked first, so none hashes.
  TestServer server(with_args({"--password-hash-cost", "interactive", "--workers", "2",
                               "--hash-slots", "1", "--account-request-limit", "1000"}));
  const auto statuses = in_parallel(24, [&](int i) {
    HttpClient c(server.origin());
    return c
        .post("/auth/reset-password",
              {{"token", "bogus-" + std::to_string(i)}, {"newPassword", "correct horse"}})
        .status;
  });
  // The whole map is compared, so a single 503 or 429 among the 24 fails the test.
  EXPECT_EQ(statuses, (std::map<long, int>{{400, 24}}));
}

// --- Mail per recipient --------------------------------------------------------------------------

TEST(MailLimits, AFloodOfResetRequestsSendsOneMailAndAnswersAsForAnUnknownAddress) {
  // Both request limits are raised well above the 50 repeats, so the limit on mail per recipient
  // is the only one that can act.
  TestServer server(
      with_args({"--account-request-limit", "1000", "--account-address-limit", "1000"}));
  HttpClient owner(server.origin());
  owner.register_user("ada@example.com");
  HttpClient c(server.origin());
  // The answer for an address without an account is the yardstick for the flood below. Any
  // difference would tell a caller which addresses are registered.
  const auto unknown = c.post("/auth/forgot-password", {{"email", "nobody@example.com"}});
  ASSERT_EQ(unknown.status, 200);
  ASSERT_EQ(c.post("/auth/forgot-password", {{"email", "ada@example.com"}}).status, 200);
  // Read before the flood, so it is certain to be the link of the first mail.
  const auto first_link = server.latest_token("ada@example.com", "/reset-password");
  ASSERT_TRUE(first_link.has_value());
  for (int i = 0; i < 50; ++i) {
    const auto r = c.post("/auth/forgot-password", {{"email", "ada@example.com"}});
    EXPECT_EQ(r.status, unknown.status);
    EXPECT_EQ(r.body, unknown.body);
  }
  std::size_t reset_mails = 0;
  // Registration sent a verification mail to the same address, so the mails are told apart by the
  // reset link in them.
  for (const auto& mail : server.mails_to("ada@example.com")) {
    if (mail.find("/reset-password?token=") != std::string::npos) ++reset_mails;
  }
  EXPECT_EQ(reset_mails, 1u);
  // Held-back requests issued no token, so the link that was sent still works.
  EXPECT_EQ(
      c.post("/auth/reset-password", {{"token", *first_link}, {"newPassword", "new horse"}}).status,
      200);
}

TEST(MailLimits, ARecipientGetsAHandfulAnHour) {
  // The limit per minute is set out of reach at 100, leaving the three per hour to decide.
  TestServer server(with_args(
      {"--mails-per-minute", "100", "--mails-per-hour", "3", "--account-address-limit", "1000"}));
  HttpClient owner(server.origin());
  owner.register_user("ada@example.com");  // the verification mail is the first of three
  for (int i = 0; i < 5; ++i) {
    // The answer stays 200 even when no mail goes out. With the verification mail there are six
    // attempts; two of these five are sent and three are held back.
    EXPECT_EQ(owner.post("/auth/resend-verification").status, 200);
  }
  EXPECT_EQ(server.mails_to("ada@example.com").size(), 3u);
}

// --- Password rules ------------------------------------------------------------------------------

TEST(PasswordRules, CommonBlankAndControlCharacterPasswordsAreRefusedWithTheReason) {
  TestServer server;
  HttpClient c(server.origin());
  struct Case {
    std::string password;
    const char* message;
  };
  // Every password has at least eight characters, so shortness is not the cause. The NUL string is
  // built by length, as a plain literal would end at once. The last row is eight no-break spaces
  // in UTF-8, which count as blank although they are not ASCII spaces.
  const Case cases[] = {
      {"12345678", "Password is too common or too easy to guess. Please choose another one."},
      {"password", "Password is too common or too easy to guess. Please choose another one."},
      {"Password1", "Password is too common or too easy to guess. Please choose another one."},
      {"       a", "Password is too common or too easy to guess. Please choose another one."},
      {std::string(8, '\0'), "Password cannot contain control characters."},
      {"\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0",
       "Password cannot be blank or only spaces."},
  };
  int n = 0;
  for (const auto& k : cases) {
    // Each try uses a new e-mail address, so a limit or conflict on one address cannot hide the
    // password error.
    const auto r = c.post("/auth/register", {{"email", "u" + std::to_string(n++) + "@example.com"},
                                             {"password", k.password}});
    EXPECT_EQ(r.status, 400) << k.message;
    EXPECT_EQ(r.error_code(), "INVALID_PASSWORD");
    EXPECT_EQ(r.error_message(), k.message);
  }
}

TEST(PasswordRules, ResetAndChangeRefuseACommonPasswordToo) {
  TestServer server;
  HttpClient ada(server.origin());
  ada.register_user("ada@example.com");
  // The current password is correct, so the refusal can only concern the new one. The message then
  // says "New password", where sign-up says "Password".
  const auto change = ada.post("/auth/change-password",
                               {{"currentPassword", "correct horse"}, {"newPassword", "iloveyou"}});
  EXPECT_EQ(change.status, 400);
  EXPECT_EQ(change.error_message(),
            "New password is too common or too easy to guess. Please choose another one.");

  HttpClient anon(server.origin());
  ASSERT_EQ(anon.post("/auth/forgot-password", {{"email", "ada@example.com"}}).status, 200);
  const auto token = server.latest_token("ada@example.com", "/reset-password");
  ASSERT_TRUE(token.has_value());
  // The token is genuine here, so the request gets past the token check and fails on the password.
  const auto reset =
      anon.post("/auth/reset-password", {{"token", *token}, {"newPassword", "football"}});
  EXPECT_EQ(reset.status, 400);
  EXPECT_EQ(reset.error_code(), "INVALID_PASSWORD");
  EXPECT_EQ(
      anon.post("/auth/reset-password", {{"token", *token}, {"newPassword", "battery staple"}})
          .status,
      200)
      << "the refused password left the link working";
}

}  // namespace
}  // namespace tuvo::test
