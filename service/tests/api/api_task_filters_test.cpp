// Smart filters and trees: which tasks each read contains, decided in the reader's zone.
#include <algorithm>
#include <set>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Checks which tasks the filtered reads and the tree reads return. The tests fill an account with
// tasks placed around local day boundaries, deferral dates or nested lists, then compare the
// returned titles with the expected ones. Titles therefore serve as identifiers and have to differ
// within an account. The tzOffset in the query is UTC minus local time in minutes. Server and test
// read the clock separately, so a local midnight between the two would break the day tests.
class TaskFiltersApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  std::set<std::string> titles(const std::string& query) {
    auto r = alice.get("/tasks?" + query);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. The set drops order, so ordering is checked on the JSON itself.
    EXPECT_EQ(r.status, 200) << query << " -> " << r.body;
    std::set<std::string> out;
    for (const auto& t : r.json) out.insert(t["title"].get<std::string>());
    return out;
  }
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

using Titles = std::set<std::string>;

TEST_F(TaskFiltersApi, TodayOverdueAndUpcomingFollowTheLocalDayInEachZone) {
  // UTC+10, UTC and UTC-5:30: local midnight falls at 14:00Z the day before, 00:00Z and 05:30Z, so
  // a server that used UTC days would fail the outer two.
  for (const int tz : {-600, 0, 330}) {
    SCOPED_TRACE("tzOffset " + std::to_string(tz));
    avoid_midnight({tz});
    // A fresh account per zone keeps the tasks of one zone out of the next.
    HttpClient user(server.origin());
    // The added 1000 keeps a minus sign out of the address: -600 gives zone400.
    user.register_user("zone" + std::to_string(tz + 1000) + "@example.com");
    const std::string list = list_id_named(user, "Inbox");
    const auto add = [&](const std::string& title, const std::string& due) {
      create_task(user, {{"title", title}, {"listId", list}, {"dueAt", due}});
    };
    add("today 23:59", local_instant(tz, 0, 23, 59));
    add("today 00:00", local_instant(tz, 0, 0, 0));
    add("yesterday 23:59", local_instant(tz, -1, 23, 59));
    add("tomorrow 00:00", local_instant(tz, 1, 0, 0));
    add("next week", local_instant(tz, 7, 12, 0));
    create_task(user, {{"title", "no date"}, {"listId", list}});
    // Due today but finished, so it tests the includeCompleted=false in the reads below.
    auto done = create_task(
        user, {{"title", "done today"}, {"listId", list}, {"dueAt", local_instant(tz, 0, 12, 0)}});
    user.post("/tasks/" + done["id"].get<std::string>() + "/complete");

    const auto read = [&](const std::string& filter) {
      auto r = user.get("/tasks?tzOffset=" + std::to_string(tz) + "&filter=" + filter +
                        "&includeCompleted=false");
      EXPECT_EQ(r.status, 200) << r.body;
      Titles out;
      for (const auto& t : r.json) out.insert(t["title"].get<std::string>());
      return out;
    };
    // The outer parentheses stop the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(read("today"), (Titles{"today 23:59", "today 00:00"}));
    // Today's 00:00 has already passed, yet it isn't overdue: the day counts, not the instant.
    EXPECT_EQ(read("overdue"), (Titles{"yesterday 23:59"}));
    EXPECT_EQ(read("upcoming"), (Titles{"tomorrow 00:00", "next week"}));
  }
}

TEST_F(TaskFiltersApi, OneInstantFallsOnTheDayOfEachReadersZone) {
  using namespace std::chrono;
  avoid_midnight({-600, 0, 330});
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  // The hours reach from most of a day back to more than a day ahead, so one instant can fall on
  // different days in the three zones.
  for (const int hours_ahead : {-20, -9, 3, 11, 30}) {
    const auto due = now + hours{hours_ahead};
    const std::string title = "in " + std::to_string(hours_ahead) + "h";
    create_task(alice, {{"title", title}, {"listId", inbox}, {"dueAt", wire(due)}});
    for (const int tz : {-600, 0, 330}) {
      // Shifts the instant to local wall time and cuts it to a day. 15:00Z is 01:00 the next day
      // at -600 but 09:30 the same day at 330.
      const auto day = [&](auto at) { return floor<days>(at - minutes{tz}); };
      const char* expected = day(due) == day(now)  ? "today"
                             : day(due) < day(now) ? "overdue"
                                                   : "upcoming";
      // Reading the three filters shows the task in the expected one and absent from the other
      // two.
      for (const char* filter : {"today", "overdue", "upcoming"}) {
        const bool in = titles("tzOffset=" + std::to_string(tz) + "&filter=" + filter).count(title);
        EXPECT_EQ(in, std::string(filter) == expected)
            << title << " read with tzOffset " << tz << " in " << filter;
      }
    }
  }
}

TEST_F(TaskFiltersApi, WaitingFlaggedCompletedAndDeferredTasks) {
  avoid_midnight({0});
  create_task(alice, {{"title", "waiting"}, {"listId", inbox}, {"contextTags", {"@Waiting"}}});
  create_task(alice, {{"title", "flagged"}, {"listId", inbox}, {"isNextAction", true}});
  // Flagged and due today, so hideUntil alone keeps it out of both filters until includeHidden is
  // sent.
  create_task(alice, {{"title", "deferred"},
                      {"listId", inbox},
                      {"isNextAction", true},
                      {"dueAt", local_instant(0, 0, 12, 0)},
                      {"hideUntil", local_instant(0, 2, 0, 0)}});
  create_task(
      alice,
      {{"title", "was deferred"}, {"listId", inbox}, {"hideUntil", local_instant(0, -2, 0, 0)}});
  const auto first = create_task(alice, {{"title", "first done"}, {"listId", inbox}});
  const auto second = create_task(alice, {{"title", "second done"}, {"listId", inbox}});
  // Completion order decides the order checked below, so these two calls can't be swapped.
  alice.post("/tasks/" + first["id"].get<std::string>() + "/complete");
  alice.post("/tasks/" + second["id"].get<std::string>() + "/complete");

  EXPECT_EQ(titles("tzOffset=0&filter=waiting"), Titles{"waiting"});
  EXPECT_EQ(titles("tzOffset=0&filter=next"), Titles{"flagged"});
  EXPECT_EQ(titles("tzOffset=0&filter=next&includeHidden=true"), (Titles{"flagged", "deferred"}));
  EXPECT_EQ(titles("tzOffset=0&filter=today"), Titles{});
  EXPECT_EQ(titles("tzOffset=0&filter=today&includeHidden=true"), Titles{"deferred"});

  auto completed = alice.get("/tasks?tzOffset=0&filter=completed&includeCompleted=true").json;
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[0]["title"], "second done") << "newest completion first";
  EXPECT_EQ(completed[1]["title"], "first done");

  EXPECT_EQ(titles("tzOffset=0"), (Titles{"waiting", "flagged", "was deferred"}))
      << "a plain read: open tasks that are not deferred";
  // Six is the number of tasks created above: four open and two completed.
  EXPECT_EQ(titles("tzOffset=0&includeCompleted=true&includeHidden=true").size(), 6u);
}

TEST_F(TaskFiltersApi, TreesByScope) {
  // Areas holds Home and Home holds Garden, so a nested read from the folder has to go down two
  // levels.
  auto folder = create_list(alice, {{"name", "Areas"}, {"isFolder", true}});
  auto home = create_list(alice, {{"name", "Home"}, {"parentListId", folder["id"]}});
  auto garden = create_list(alice, {{"name", "Garden"}, {"parentListId", home["id"]}});
  const std::string home_id = home["id"], garden_id = garden["id"];
  auto chores = create_task(alice, {{"title", "Chores"}, {"listId", home_id}});
  // This parent is completed right after it gets its subtask; Orphan must then not surface as a
  // root of its own.
  auto done = create_task(alice, {{"title", "Done parent"}, {"listId", home_id}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/subtasks", {{"title", "Orphan"}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete");
  create_task(alice, {{"title", "Weeds"}, {"listId", garden_id}});
  // A subtask filed in another list is a root of that list's tree.
  alice.post("/tasks/" + chores["id"].get<std::string>() + "/subtasks",
             {{"title", "Buy seeds"}, {"listId", garden_id}});

  const auto roots = [&](const std::string& query) {
    std::vector<std::string> out;
    for (const auto& n : alice.get("/tasks/tree?" + query).json) out.push_back(n["title"]);
    // Sorting makes the checks independent of position, which isn't tested here.
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(roots("listId=" + home_id), V{"Chores"}) << "a completed parent hides its subtasks";
  EXPECT_EQ(roots("listId=" + home_id + "&includeCompleted=true"), (V{"Chores", "Done parent"}));
  EXPECT_EQ(roots("listId=" + garden_id), (V{"Buy seeds", "Weeds"}));
  // Garden is part of this tree too, so Buy seeds is found under Chores and isn't a root as it was
  // for Garden alone.
  EXPECT_EQ(roots("listId=" + home_id + "&scope=nested"), (V{"Chores", "Weeds"}))
      << "nested: the subtask stays under its parent";
  EXPECT_EQ(roots("listId=" + folder["id"].get<std::string>() + "&scope=nested"),
            (V{"Chores", "Weeds"}));
  EXPECT_EQ(roots("listId=" + folder["id"].get<std::string>()), V{}) << "a folder holds no tasks";
}

}  // namespace
}  // namespace tuvo::test
