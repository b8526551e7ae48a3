// Several instances of the service on one database behave as one service: they migrate it once
// when they start together, a change written through one reaches the event streams held by the
// others, and a session ended through one is ended on all of them at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "support/http_client.hpp"
#include "support/sse_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

// Polls `condition` until it holds or `timeout` passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// A database no server has touched yet: a new PostgreSQL schema, or a SQLite path.
struct FreshDatabase {
  FreshDatabase() {
    if (const auto base = test_postgres_url()) {
      schema = create_postgres_schema(*base);
      url = postgres_schema_url(*base, schema);
    } else {
      folder = std::make_unique<TestServer>(TestServerOptions{{}, {}, {}, false});
      url = (folder->data_dir() / "shared.db").string();
    }
  }
  ~FreshDatabase() {
    if (!schema.empty()) drop_postgres_schema(*test_postgres_url(), schema);
  }
  std::string url;
  std::string schema;
  std::unique_ptr<TestServer> folder;  // only lends its temporary folder
};

TestServerOptions on_database(const std::string& url) {
  TestServerOptions options;
  options.database = url;
  return options;
}

TEST(Instances, SeveralStartingAtOnceApplyEachMigrationOnce) {
  const FreshDatabase db;
  std::vector<std::unique_ptr<TestServer>> servers(4);
  std::vector<std::string> failures(servers.size());
  std::vector<std::thread> starting;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    starting.emplace_back([&, i] {
      try {
        servers[i] = std::make_unique<TestServer>(on_database(db.url));
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  }
  for (auto& t : starting) t.join();
  for (const auto& failure : failures) ASSERT_EQ(failure, "") << "every instance started";

  const auto counts = query_database(
      db.url, "SELECT COUNT(*), COUNT(DISTINCT version), MIN(version) FROM schema_migrations");
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0][0], counts[0][1]) << "no migration recorded twice";
  EXPECT_EQ(counts[0][2], "1");
  // And the schema works through any of them.
  HttpClient ada(servers[3]->origin());
  ada.register_user("ada@example.com");
  EXPECT_EQ(ada.get("/lists/tree").status, 200);
}

// Two instances, A and B, on one PostgreSQL database.
class TwoInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_postgres_url()) GTEST_SKIP() << "instances share state through PostgreSQL only";
    a = std::make_unique<TestServer>(with_args({"--sse-keepalive", "1", "--login-limit", "3"}));
    auto same_database = on_database(a->database_url());
    same_database.args = {"--login-limit", "3"};
    b = std::make_unique<TestServer>(same_database);
    on_a = std::make_unique<HttpClient>(a->origin());
    on_a->register_user("ada@example.com");
    on_a->client_id = "window-a";
  }
  // Ada's same session, used through B.
  HttpClient same_session_on_b() const {
    HttpClient client(b->origin());
    client.session = on_a->session;
    client.client_id = "window-b";
    return client;
  }
  std::unique_ptr<TestServer> a;
  std::unique_ptr<TestServer> b;
  std::unique_ptr<HttpClient> on_a;
};

TEST_F(TwoInstances, AChangeWrittenThroughOneReachesStreamsOnTheOtherWithTheWritersOrigin) {
  SseClient stream(a->origin(), *on_a->session);
  ASSERT_TRUE(stream.wait_until_open());
  auto on_b = same_session_on_b();
  const auto created = on_b.post("/tasks", {{"title", "Written through B"}});
  ASSERT_EQ(created.status, 201) << created.body;

  const auto event =
      stream.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "tasks"; });
  ASSERT_TRUE(event.has_value()) << stream.raw();
  EXPECT_EQ(*event, nlohmann::json({{"scope", "tasks"}, {"origin", "window-b"}}));
  // A reads what B wrote.
  const auto today = on_a->get("/tasks/" + created.json["id"].get<std::string>());
  EXPECT_EQ(today.status, 200);
}

TEST_F(TwoInstances, OtherUsersOnTheOtherInstanceHearNothing) {
  HttpClient bob(a->origin());
  bob.register_user("bob@example.com");
  SseClient bobs(a->origin(), *bob.session);
  SseClient adas(a->origin(), *on_a->session);
  ASSERT_TRUE(bobs.wait_until_open());
  ASSERT_TRUE(adas.wait_until_open());
  auto on_b = same_session_on_b();
  ASSERT_EQ(on_b.post("/tasks", {{"title", "Ada's"}}).status, 201);
  ASSERT_TRUE(adas.wait_for_event([](const nlohmann::json&) { return true; }));
  EXPECT_TRUE(bobs.events().empty()) << bobs.raw();
}

// Each way of ending a session, done through B, while A has the session cached and a stream open.
struct Ending {
  const char* name;
  // Ends Ada's session (the one A serves) through B; answers the status of the request.
  std::function<long(HttpClient& ada_on_b, TestServer& b)> end;
  long me_afterwards;  // what GET /auth/me on A then answers
  bool stream_closes;  // else it is told to refetch everything (the account is gone)
};

TEST_F(TwoInstances, ASessionEndedThroughOneIsEndedOnTheOtherAtOnce) {
  const std::vector<Ending> endings = {
      {"sign-out",
       [](HttpClient& ada_on_b, TestServer&) { return ada_on_b.post("/auth/logout").status; }, 401,
       true},
      {"password change on another device",
       [](HttpClient&, TestServer& b) {
         HttpClient other_device(b.origin());
         other_device.login("ada@example.com");
         return other_device
             .post("/auth/change-password",
                   {{"currentPassword", "correct horse"}, {"newPassword", "a new battery staple"}})
             .status;
       },
       401, true},
      {"account deletion on another device",
       [](HttpClient&, TestServer& b) {
         HttpClient other_device(b.origin());
         other_device.login("ada@example.com");
         return other_device.post("/auth/delete-account", {{"password", "correct horse"}}).status;
       },
       404, false},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    on_a.reset();
    b.reset();
    a.reset();
    SetUp();
    ASSERT_EQ(on_a->get("/auth/me").status, 200);  // A has the session in its cache now
    SseClient stream(a->origin(), *on_a->session);
    ASSERT_TRUE(stream.wait_until_open());

    auto on_b = same_session_on_b();
    ASSERT_EQ(ending.end(on_b, *b), 200);

    // Well before the cache's 30 s: as soon as the notice has crossed.
    EXPECT_TRUE(eventually([&] { return on_a->get("/auth/me").status == ending.me_afterwards; }));
    if (ending.stream_closes) {
      EXPECT_TRUE(stream.wait_until_closed(3s)) << "A closed the session's stream";
    } else {
      EXPECT_TRUE(
          stream.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "all"; }, 3s))
          << stream.raw();
    }
  }
}

TEST_F(TwoInstances, WrongPasswordsCountedByOneAreCountedByTheOther) {
  HttpClient guesser_on_a(a->origin());
  for (int i = 0; i < 3; ++i) {
    const auto r = guesser_on_a.post("/auth/login",
                                     {{"email", "ada@example.com"}, {"password", "wrong guess"}});
    ASSERT_EQ(r.status, 401) << r.body;
  }
  // A's notices travel in order: once a later one has reached B, so have the counts.
  SseClient stream_on_b(b->origin(), *on_a->session);
  ASSERT_TRUE(stream_on_b.wait_until_open());
  ASSERT_EQ(on_a->post("/tasks", {{"title", "A marker"}}).status, 201);
  ASSERT_TRUE(
      stream_on_b.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "tasks"; }));

  HttpClient guesser_on_b(b->origin());
  const auto r = guesser_on_b.post("/auth/login",
                                   {{"email", "ada@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(r.status, 429) << "B counts A's three failures: " << r.body;
  EXPECT_TRUE(r.header("retry-after").has_value());
}

TEST_F(TwoInstances, WritesThroughBothAtOnceTakeTurns) {
  // Each create reads the last position among its siblings, then writes after it: interleaved,
  // two would take the same place.
  const std::string list = on_a->post("/lists", {{"name", "Busy"}}).json["id"];
  constexpr int kEach = 12;
  std::vector<std::thread> writers;
  std::vector<long> statuses(2 * kEach);
  for (int i = 0; i < 2 * kEach; ++i) {
    writers.emplace_back([&, i] {
      HttpClient client(i % 2 == 0 ? a->origin() : b->origin());
      client.session = on_a->session;
      statuses[i] =
          client.post("/tasks", {{"title", "Task " + std::to_string(i)}, {"listId", list}}).status;
    });
  }
  for (auto& t : writers) t.join();
  for (const long s : statuses) ASSERT_EQ(s, 201);
  const auto tree = on_a->get("/tasks/tree?listId=" + list);
  ASSERT_EQ(tree.json.size(), static_cast<std::size_t>(2 * kEach));
  std::set<double> positions;
  for (const auto& task : tree.json) positions.insert(task["position"].get<double>());
  EXPECT_EQ(positions.size(), static_cast<std::size_t>(2 * kEach))
      << "every task has its own place";
}

TEST_F(TwoInstances, ASessionSignedInThroughOneWorksOnTheOther) {
  auto on_b = same_session_on_b();
  const auto me = on_b.get("/auth/me");
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json["email"], "ada@example.com");
}

// The database goes away under a running instance: requests get 503 (never a crash or a wrong
// answer) and the instance reconnects once it is back. The outage is one login role's: its
// connections are ended and it may not log in again until allowed.
TEST(DatabaseOutage, RequestsGet503UntilTheDatabaseIsBackThenSucceed) {
  const auto base = test_postgres_url();
  if (!base) GTEST_SKIP() << "a SQLite file does not go away";
  const std::string schema = create_postgres_schema(*base);
  const std::string role = schema + "_role";
  query_database(*base,
                 "CREATE ROLE " + role + " LOGIN; ALTER SCHEMA " + schema + " OWNER TO " + role);
  const std::string url = std::regex_replace(postgres_schema_url(*base, schema),
                                             std::regex("user=[^&]*"), "user=" + role);
  {
    TestServer server(on_database(url));
    HttpClient ada(server.origin());
    ada.register_user("ada@example.com");
    ASSERT_EQ(ada.get("/lists/tree").status, 200);

    query_database(*base, "ALTER ROLE " + role +
                              " NOLOGIN; SELECT pg_terminate_backend(pid) FROM "
                              "pg_stat_activity WHERE usename = '" +
                              role + "'");
    for (const char* path : {"/lists/tree", "/auth/me", "/tasks?filter=today"}) {
      const auto r = ada.get(path);
      EXPECT_EQ(r.status, 503) << path << ": " << r.body;
      EXPECT_EQ(r.error_code(), "UNAVAILABLE") << path;
      EXPECT_TRUE(r.header("retry-after").has_value()) << path;
    }
    const auto write = ada.post("/tasks", {{"title", "During the outage"}});
    EXPECT_EQ(write.status, 503);

    query_database(*base, "ALTER ROLE " + role + " LOGIN");
    EXPECT_EQ(ada.get("/lists/tree").status, 200);
    EXPECT_EQ(ada.post("/tasks", {{"title", "After the outage"}}).status, 201);
    const auto tasks = ada.get("/tasks");
    ASSERT_EQ(tasks.status, 200);
    ASSERT_EQ(tasks.json.size(), 1u) << "the write refused during the outage did not happen";
    EXPECT_EQ(tasks.json[0]["title"], "After the outage");
    EXPECT_EQ(server.stop(), 0) << "still running, and stops cleanly";
  }
  drop_postgres_schema(*base, schema);
  query_database(*base, "DROP ROLE " + role);
}

}  // namespace
}  // namespace tuvo::test
