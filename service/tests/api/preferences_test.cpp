// Preferences that follow the user: opaque JSON per key.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Writes preferences one key at a time with PUT and reads the whole set back as one object with
// GET. The fixture registers ada on a server with default limits; the limits test at the end
// starts its own server instead, because limits are given as command line arguments. Further
// clients on the same server stand for another account or for no session at all.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { client.register_user("ada@example.com"); }
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(PreferencesTest, StartsEmpty) {
  auto r = client.get("/preferences");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json, nlohmann::json::object());
}

TEST_F(PreferencesTest, KeysWithColonsArriveEncodedAndValuesAreKeptAsTheyAre) {
  const nlohmann::json settings = {
      {"theme", "dark"}, {"density", "compact"}, {"unknownKey", {1, 2}}};
  auto r = client.put("/preferences/tasklist%3Asettings", {{"value", settings}});
  ASSERT_EQ(r.status, 200) << r.body;
  // "%3A" in the path is decoded, so the stored key holds a plain colon.
  EXPECT_EQ(r.json, nlohmann::json({{"tasklist:settings", settings}}));

  // Two strings in braces become a JSON array here; an object needs each element to be a pair.
  client.put("/preferences/tasklist%3Aonboarding%3Av1", {{"value", {"welcome", "lists"}}});
  client.put("/preferences/calendarColorScheme", {{"value", "list"}});
  client.put("/preferences/tl_whats_new_seen", {{"value", 7}});
  // Null is a value like the others: the key is stored and listed, not removed.
  client.put("/preferences/tasklist%3Alast-location", {{"value", nullptr}});
  auto all = client.get("/preferences");
  EXPECT_EQ(all.json, nlohmann::json({{"tasklist:settings", settings},
                                      {"tasklist:onboarding:v1", {"welcome", "lists"}},
                                      {"calendarColorScheme", "list"},
                                      {"tl_whats_new_seen", 7},
                                      {"tasklist:last-location", nullptr}}));
}

TEST_F(PreferencesTest, ALaterWriteReplacesTheValue) {
  client.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "dark"}}}});
  auto r = client.put("/preferences/tasklist%3Asettings", {{"value", {{"accent", "rose"}}}});
  // The value is replaced whole, not merged, so "theme" is gone.
  EXPECT_EQ(r.json, nlohmann::json({{"tasklist:settings", {{"accent", "rose"}}}}));
}

TEST_F(PreferencesTest, EachAccountHasItsOwn) {
  client.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "dark"}}}});
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  EXPECT_EQ(bob.get("/preferences").json, nlohmann::json::object());
  bob.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "light"}}}});
  EXPECT_EQ(client.get("/preferences").json["tasklist:settings"]["theme"], "dark");
}

TEST_F(PreferencesTest, SurvivesARestart) {
  client.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "dark"}}}});
  server.restart();
  // The client still holds the origin from before the restart. Nothing signs in again, so the
  // session has to survive as well as the preference.
  client.set_origin(server.origin());
  EXPECT_EQ(client.get("/preferences").json["tasklist:settings"]["theme"], "dark");
}

TEST_F(PreferencesTest, TheValueFieldIsRequired) {
  // The setting is sent bare instead of wrapped in "value". A missing field is an error, unlike an
  // explicit null.
  auto r = client.put("/preferences/tasklist%3Asettings", {{"theme", "dark"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_message(), "\"value\" is required.");
}

TEST_F(PreferencesTest, NeedASession) {
  HttpClient anon(server.origin());
  EXPECT_EQ(anon.get("/preferences").status, 401);
  EXPECT_EQ(anon.put("/preferences/x", {{"value", 1}}).status, 401);
}

TEST_F(PreferencesTest, ANineHundredKilobyteValueIsRefusedByDefault) {
  // 900 * 1024 is 921600 characters, well above the default limit of 65536 reported below.
  auto r = client.put("/preferences/big", {{"value", std::string(900 * 1024, 'x')}});
  // The body is cut to 200 characters to keep a failure message short should it be long.
  EXPECT_EQ(r.status, 413) << r.body.substr(0, 200);
  EXPECT_EQ(r.error_code(), "PREFERENCE_TOO_LARGE");
  EXPECT_EQ(r.json["error"]["details"]["limit"], 65536);
  EXPECT_EQ(client.get("/preferences").json, nlohmann::json::object());
}

TEST(PreferenceLimits, KeysPerAccountAndValueSizeFollowTheSettings) {
  TestServer server(with_args({"--max-preference-keys", "3", "--max-preference-bytes", "20"}));
  HttpClient ada(server.origin());
  ada.register_user("ada@example.com");
  struct Case {
    const char* key;
    nlohmann::json value;
    int status;
    const char* code;
  };
  // The order matters: a, b and c fill the three slots, so d is one too many, while c can still be
  // rewritten. Sizes include the quotes: 16 + 2 = 18 fits in 20, 19 + 2 = 21 does not.
  const Case cases[] = {
      {"a", "0123456789abcdef", 200, ""},  // 18 bytes as JSON
      {"b", 1, 200, ""},
      {"c", 2, 200, ""},
      {"d", 3, 400, "TOO_MANY_PREFERENCES"},                      // a fourth key
      {"c", "replaced", 200, ""},                                 // an existing key may change
      {"a", "0123456789abcdefghi", 413, "PREFERENCE_TOO_LARGE"},  // 21 bytes as JSON
  };
  for (const auto& c : cases) {
    const auto r = ada.put(std::string("/preferences/") + c.key, {{"value", c.value}});
    EXPECT_EQ(r.status, c.status) << c.key << ": " << r.body;
    EXPECT_EQ(r.error_code(), c.code) << c.key;
  }
  // The refused writes leave no trace: d is absent and a keeps its first value.
  EXPECT_EQ(ada.get("/preferences").json,
            nlohmann::json({{"a", "0123456789abcdef"}, {"b", 1}, {"c", "replaced"}}));
  HttpClient bob(server.origin());  // the limit is per account
  bob.register_user("bob@example.com");
  EXPECT_EQ(bob.put("/preferences/d", {{"value", 3}}).status, 200);
}

}  // namespace
}  // namespace tuvo::test
