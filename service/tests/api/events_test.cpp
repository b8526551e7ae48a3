// GET /api/events: change events reach the signed-in user's streams, stamped with the writer's
// client id.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/sse_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Gives each test its own server and a signed-in account, Ada, then lets it write from a second
// login and watch what arrives on open event streams. The short keep-alive setting lets the idle
// test see a comment within its 2.5 s sleep.
class EventsTest : public ::testing::Test {
 protected:
  EventsTest() : server(with_args({"--sse-keepalive", "1"})) {}
  void SetUp() override { client.register_user("ada@example.com"); }
  // Declared before `client`, whose initialiser reads the server's origin; members are built in
  // this order and destroyed in reverse.
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(EventsTest, AWriteReachesTheStreamWithTheWritersOrigin) {
  // The stream has to be open before the write, or the event could go out while nobody listens.
  SseClient stream(server.origin(), *client.session);
  ASSERT_TRUE(stream.wait_until_open());
  HttpClient other_window(server.origin());
  other_window.login("ada@example.com");
  other_window.client_id = "window-2";
  // Deleting the account tells every window to refetch everything.
  ASSERT_EQ(other_window.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  // Matching on the scope passes over other events; the comparison below then covers the whole
  // object, so an extra field fails it.
  const auto event =
      stream.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "all"; });
  ASSERT_TRUE(event.has_value()) << stream.raw();
  EXPECT_EQ(*event, nlohmann::json({{"scope", "all"}, {"origin", "window-2"}}));
}

TEST_F(EventsTest, AnEventFromAnOverlongClientIdHasNoOrigin) {
  SseClient stream(server.origin(), *client.session);
  ASSERT_TRUE(stream.wait_until_open());
  HttpClient other_window(server.origin());
  other_window.login("ada@example.com");
  other_window.client_id = std::string(129, 'w');  // longer than an id the service echoes
  ASSERT_EQ(other_window.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  const auto event =
      stream.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "all"; });
  ASSERT_TRUE(event.has_value());
  // The overlong id does not make the write fail: the event still arrives, without the key rather
  // than with null or a cut-off id.
  EXPECT_FALSE(event->contains("origin"));
}

TEST_F(EventsTest, OtherUsersHearNothing) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  // Both streams open before the write, so Bob's silence cannot come from subscribing late.
  SseClient bobs_stream(server.origin(), *bob.session);
  ASSERT_TRUE(bobs_stream.wait_until_open());
  SseClient adas_stream(server.origin(), *client.session);
  ASSERT_TRUE(adas_stream.wait_until_open());
  HttpClient other_window(server.origin());
  other_window.login("ada@example.com");
  ASSERT_EQ(other_window.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  ASSERT_TRUE(adas_stream.wait_for_event([](const nlohmann::json&) { return true; }));
  // By now Bob's stream would have had it too; it only has keep-alive comments.
  EXPECT_TRUE(bobs_stream.events().empty()) << bobs_stream.raw();
}

TEST_F(EventsTest, IdleStreamsGetKeepAliveComments) {
  SseClient stream(server.origin(), *client.session);
  ASSERT_TRUE(stream.wait_until_open());
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_NE(stream.raw().find(": keep-alive\n\n"), std::string::npos) << stream.raw();
  // A line that starts with a colon is a comment in the event stream format, so it shows in the
  // raw text but must not count as an event.
  EXPECT_TRUE(stream.events().empty());
}

TEST_F(EventsTest, SigningOutEndsThatSessionsStream) {
  SseClient stream(server.origin(), *client.session);
  ASSERT_TRUE(stream.wait_until_open());
  ASSERT_EQ(client.post("/auth/logout").status, 200);
  EXPECT_TRUE(stream.wait_until_closed());
}

TEST_F(EventsTest, NeedsASession) {
  SseClient stream(server.origin(), "nobody");
  EXPECT_FALSE(stream.wait_until_open(std::chrono::seconds(5)));
  EXPECT_TRUE(stream.wait_until_closed());
  EXPECT_EQ(stream.status(), 401);
}

TEST_F(EventsTest, TheServerStopsCleanlyWithStreamsOpen) {
  SseClient stream(server.origin(), *client.session);
  ASSERT_TRUE(stream.wait_until_open());
  EXPECT_EQ(server.stop(), 0) << server.log();
  EXPECT_TRUE(stream.wait_until_closed());
}

}  // namespace
}  // namespace tuvo::test
