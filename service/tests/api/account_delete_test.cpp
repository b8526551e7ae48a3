// Deleting an account.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Exercises account deletion over HTTP against a server started for each test, with one registered
// user whose client is already signed in. The tests look at the outcome from several sides: the
// database rows, the deleting device, another device that was signed in, and requests that must be
// refused. `server` has to be declared before `client`, since the client's initialiser asks it for
// its origin.
class DeleteAccountTest : public ::testing::Test {
 protected:
  void SetUp() override { user = client.register_user("ada@example.com"); }
  TestServer server;
  HttpClient client{server.origin()};
  nlohmann::json user;
};

// Checks the tables directly, since the API can no longer be asked on behalf of a deleted user.
TEST_F(DeleteAccountTest, DeletesTheAccountAndEverythingItOwns) {
  // Stores a preference first, so that the zero count for that table below means a row was really
  // removed.
  client.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "dark"}}}});
  const auto id = user["id"].get<std::string>();
  auto r = client.post("/auth/delete-account", {{"password", "correct horse"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json, nlohmann::json({{"ok", true}}));
  EXPECT_FALSE(client.session.has_value());  // cookie cleared
  for (const char* table : {"users", "workspaces", "lists", "preferences", "account_tokens"}) {
    // The owner's id sits in a different column depending on the table: `id` in users, `owner_id`
    // in workspaces and lists, `user_id` in the rest.
    const auto column = std::string(table) == "users" ? "id"
                        : (std::string(table) == "workspaces" || std::string(table) == "lists")
                            ? "owner_id"
                            : "user_id";
    const auto rows = server.query(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " +
                                   column + " = '" + id + "'");
    EXPECT_EQ(rows[0][0], "0") << table;
  }
  // The address is free again.
  HttpClient again(server.origin());
  // Registers with a different password, so this is a new account and not a login to the old one.
  again.register_user("ada@example.com", "a new beginning");
}

// The phone holds its own session, opened before the deletion. Its `/auth/me` answers 404 with a
// specific code, so a client can tell a deleted account from an expired login, while other routes
// give a plain 401.
TEST_F(DeleteAccountTest, OtherDevicesLearnTheAccountIsGone) {
  HttpClient phone(server.origin());
  phone.login("ada@example.com");
  ASSERT_EQ(client.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  auto me = phone.get("/auth/me");
  EXPECT_EQ(me.status, 404);
  EXPECT_EQ(me.error_code(), "ACCOUNT_NOT_FOUND");
  EXPECT_EQ(me.error_message(), "This account no longer exists.");
  // Everything else treats the session as signed out.
  EXPECT_EQ(phone.get("/preferences").status, 401);
  EXPECT_EQ(phone.put("/preferences/x", {{"value", 1}}).status, 401);
}

TEST_F(DeleteAccountTest, ThisDeviceIsSignedOut) {
  // The token must be copied before the request, because a successful deletion clears the client's
  // session. Putting it back afterwards replays the old cookie, which now gets 401 and not the 404
  // that other devices see.
  const auto token = *client.session;
  ASSERT_EQ(client.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  client.session = token;
  EXPECT_EQ(client.get("/auth/me").status, 401);
}

// A body without the password, no body at all and a wrong password each give 400, and the session
// still works after the three refusals.
TEST_F(DeleteAccountTest, APasswordAccountMustGiveItsPassword) {
  auto none = client.post("/auth/delete-account", nlohmann::json::object());
  EXPECT_EQ(none.status, 400);
  EXPECT_EQ(none.error_message(), "Enter your password to delete your account.");
  auto empty_body = client.post("/auth/delete-account");
  EXPECT_EQ(empty_body.status, 400);
  auto wrong = client.post("/auth/delete-account", {{"password", "not it at all"}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.error_message(), "Incorrect password.");
  EXPECT_EQ(client.get("/auth/me").status, 200);  // still there
}

// The password is the right one, so the 401 comes from the missing session alone.
TEST_F(DeleteAccountTest, NeedsASession) {
  HttpClient anon(server.origin());
  EXPECT_EQ(anon.post("/auth/delete-account", {{"password", "correct horse"}}).status, 401);
}

}  // namespace
}  // namespace tuvo::test
