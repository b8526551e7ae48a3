// The next-actions queue and the recommender through the API: what counts, the order and its
// reasons, the recommender's fit to time and context, hidden workspaces, bad parameters.
#include <set>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

using Titles = std::vector<std::string>;

// Keeps the response order, so comparing with a Titles literal checks the ranking as well as the
// membership. Tests that only care about membership copy the result into a std::set.
Titles titles_of(const json& tasks) {
  Titles out;
  for (const auto& t : tasks) out.push_back(t["title"].get<std::string>());
  return out;
}

// Members are built in declaration order and alice's initializer calls server.origin(), so server
// has to stay declared above alice.
class FocusApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  json add(json body) {
    // A listId given by the caller wins, which is how a test places a task outside the Inbox.
    if (!body.contains("listId")) body["listId"] = inbox;
    return create_task(alice, body);
  }
  json read(const std::string& path) {
    // EXPECT rather than ASSERT: gtest's fatal assertions need a function returning void, so after
    // a bad status the test carries on with whatever came back.
    const auto r = alice.get(path);
    EXPECT_EQ(r.status, 200) << path << " -> " << r.body;
    return r.json;
  }
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

TEST_F(FocusApi, RanksOpenTasksWithTheirReasons) {
  add({{"title", "Someday idea"}});
  add({{"title", "Overdue bill"}, {"dueAt", local_instant(0, -2, 12, 0)}, {"priority", 1}});
  add({{"title", "Flagged call"}, {"isNextAction", true}});
  // 23:59 today is due today and not yet overdue, which the "Due today" reason below depends on.
  add({{"title", "Urgent fix"}, {"priority", 3}, {"dueAt", local_instant(0, 0, 23, 59)}});
  const auto done = add({{"title", "Already done"}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete", {{"completed", true}});
  add({{"title", "Deferred"}, {"hideUntil", local_instant(0, 3, 9, 0)}});
  add({{"title", "Waiting on Sam"}, {"contextTags", {"@waiting"}}});
  // The parent gives way to its open subtask: "Book train" is in the expected queue and "Plan
  // trip" is not.
  const auto parent = add({{"title", "Plan trip"}});
  alice.post("/tasks/" + parent["id"].get<std::string>() + "/subtasks", {{"title", "Book train"}});
  avoid_midnight({0});

  const auto queue = read("/focus?tzOffset=0");
  // Nine tasks exist and five remain: the completed one, the one hidden for three more days, the
  // @waiting one and the parent are left out.
  EXPECT_EQ(titles_of(queue["tasks"]),
            (Titles{"Urgent fix", "Overdue bill", "Flagged call", "Someday idea", "Book train"}))
      << "equal scores: position, then the older task";
  // The @waiting task is absent from the queue without being counted as blocked.
  EXPECT_EQ(queue["blockedCount"], 0);
  const auto& top = queue["tasks"][0];
  EXPECT_EQ(top["reasons"], json({"Due today", "High priority"}));
  EXPECT_EQ(top["score"], 95);
  EXPECT_EQ(top["listName"], "Inbox");
  EXPECT_EQ(top["priority"], 3) << "a whole Task record";
  EXPECT_EQ(queue["tasks"][1]["reasons"], json({"Overdue by 2 days", "Low priority"}));
  EXPECT_EQ(read("/focus?tzOffset=0"), queue) << "the same tasks rank the same way";
  EXPECT_EQ(read("/focus?tzOffset=0&limit=2")["tasks"].size(), 2u);
}

TEST_F(FocusApi, TheRecommenderProposesOnlyWhatFitsTheTimeAndTheContext) {
  add({{"title", "Water plants"}, {"effort", 10}, {"contextTags", {"@home"}}});
  add({{"title", "Fold laundry"}, {"effort", 30}, {"contextTags", {"@home", "chores"}}});
  add({{"title", "Deep clean"}, {"effort", 90}, {"contextTags", {"@home"}}});
  add({{"title", "Fix the shelf"}, {"contextTags", {"@home"}}});
  add({{"title", "Print slides"}, {"effort", 15}, {"contextTags", {"@work"}}, {"priority", 3}});
  add({{"title", "Read article"}, {"effort", 20}});

  // %40 is an encoded "@". An effort of 30 still fits 30 minutes, and "Read article" has no tags,
  // so it suits whatever context is asked for.
  const auto picked = read("/focus/now?minutes=30&contexts=%40home");
  const auto titles = titles_of(picked["tasks"]);
  EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()),
            (std::set<std::string>{"Water plants", "Fold laundry", "Read article"}));
  for (const auto& t : picked["tasks"]) {
    EXPECT_LE(t["effort"].get<int>(), 30) << t["title"];
    const auto tags = t["contextTags"];
    const bool fits = tags.empty() || std::find(tags.begin(), tags.end(), "@home") != tags.end();
    EXPECT_TRUE(fits) << t["title"];
    EXPECT_EQ(t["reasons"][0], "Fits in 30 min");
  }
  EXPECT_EQ(titles.back(), "Read article") << "made for the context first";
  // "Deep clean" needs 90 minutes and "Fix the shelf" has no effort. "Print slides" would fit in
  // time, so it counts under context instead.
  EXPECT_EQ(picked["excludedByTime"], 2) << "too long, and no estimate";
  EXPECT_EQ(picked["excludedByContext"], 1);

  // "work" without the "@" still matches the tag @work. With no minutes given, tasks of unknown or
  // long effort are not dropped for time, so the four @home tasks all count under context.
  const auto any_time = read("/focus/now?contexts=work");
  EXPECT_EQ(titles_of(any_time["tasks"]), (Titles{"Print slides", "Read article"}));
  EXPECT_EQ(any_time["excludedByTime"], 0);
  EXPECT_EQ(any_time["excludedByContext"], 4);
}

TEST_F(FocusApi, HiddenWorkspacesAndOtherAccountsStayOut) {
  const std::string team = "ws-team";
  const std::string me = alice.get("/auth/me").json["id"];
  server.sql(
      "INSERT INTO workspaces (id, owner_id, name, is_personal, created_at, updated_at) VALUES ('" +
      team + "', '" + me + "', 'Team', 0, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')");
  const auto work = create_list(alice, {{"name", "Work"}, {"workspaceId", team}});
  add({{"title", "Team task"}, {"listId", work["id"]}});
  add({{"title", "Personal task"}});
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  create_task(bob, {{"title", "Bob's task"}, {"listId", list_id_named(bob, "Inbox")}});

  const auto all = titles_of(read("/focus")["tasks"]);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()),
            (std::set<std::string>{"Personal task", "Team task"}));
  EXPECT_EQ(titles_of(read("/focus?hidden=" + team)["tasks"]), (Titles{"Personal task"}));
  // "Personal task" is in a visible workspace but has no effort, so a minutes limit drops it and
  // nothing is left.
  EXPECT_EQ(titles_of(read("/focus/now?minutes=60&hidden=" + team)["tasks"]), Titles{});
}

TEST_F(FocusApi, BadParametersAreRefused) {
  // Covers numbers out of range as well as text where a number belongs, on both endpoints.
  for (const char* path :
       {"/focus?limit=0", "/focus?limit=many", "/focus?limit=501", "/focus/now?minutes=0",
        "/focus/now?minutes=half", "/focus?tzOffset=5000"}) {
    const auto r = alice.get(path);
    EXPECT_EQ(r.status, 400) << path;
    EXPECT_FALSE(r.error_message().empty()) << path;
  }
  // A client that never registered has no session, so it gets 401 rather than an empty queue.
  HttpClient anonymous{server.origin()};
  EXPECT_EQ(anonymous.get("/focus").status, 401);
}

}  // namespace
}  // namespace tuvo::test
