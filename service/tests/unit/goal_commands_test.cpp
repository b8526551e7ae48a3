// The goal commands and the daily progress samples against a real SQLite file: the change notices
// a write sends, the links a key result keeps when its kind changes, the day a sample belongs to
// in the owner's zone, and the history's length.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "commands/goal_commands.hpp"
#include "commands/record_goal_progress.hpp"
#include "events/local_events.hpp"
#include "http/api_error.hpp"
#include "records/goal_views.hpp"
#include "store/database.hpp"
#include "store/goals.hpp"
#include "store/lists.hpp"
#include "store/migrations.hpp"
#include "store/task_settings.hpp"
#include "store/tasks.hpp"
#include "store/users.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Builds the instant from UTC calendar fields, not from any local zone.
domain::Instant at(int y, unsigned m, unsigned d, int h = 0) {
  return domain::Instant{sys_days{year{y} / month{m} / day{d}} + hours{h}};
}

// Gives each test its own migrated database file, one user and a live event subscription. Commands
// write through the database and publish to `events`, and the subscription callback turns what
// arrives into "scope/origin" strings in `notices`. Tests use the commands for the behaviour under
// test and the store functions directly for setup.
class GoalCommands : public ::testing::Test {
 protected:
  GoalCommands() {
    crypto_init();
    // The process id and a fresh UUID keep test runs in parallel from sharing a directory.
    dir =
        fs::temp_directory_path() / ("tuvo-goals-" + std::to_string(::getpid()) + "-" + new_uuid());
    fs::create_directories(dir);
    db = store::Database::open((dir / "t.db").string(), 2);
    store::apply_migrations(*db, store::embedded_migrations());
    store::UserRow u;
    u.id = user = new_uuid();
    u.email = "ada@example.com";
    u.created_at = u.updated_at = now_instant();
    // The user must exist before the tests add tasks, lists and goals owned by it.
    db->write([&](soci::session& sql) { store::insert_user(sql, u); });
    // The callback captures `this` and appends to `notices`, so the subscription must not outlive
    // the fixture.
    subscription = events.subscribe(
        user, "session",
        [this](const events::ChangeEvent& e) { notices.push_back(e.scope + "/" + e.origin); },
        [] {});
  }
  // Order matters: the subscription ends first so that no callback arrives during teardown, and
  // the database is closed before its files are removed.
  ~GoalCommands() override {
    subscription.reset();
    db.reset();
    fs::remove_all(dir);
  }

  // Goes straight to the store and bypasses the commands, so no change notice is sent.
  std::string add_task(const std::string& title, bool done = false) {
    store::TaskRow t;
    t.id = new_uuid();
    t.owner_id = user;
    t.title = title;
    t.created_at = t.updated_at = now_instant();
    if (done) t.completed_at = t.created_at;
    db->write([&](soci::session& sql) { store::insert_task(sql, t); });
    return t.id;
  }
  std::string add_list(const std::string& name) {
    store::ListRow l;
    l.id = new_uuid();
    l.owner_id = user;
    l.name = name;
    l.created_at = l.updated_at = now_instant();
    db->write([&](soci::session& sql) { store::insert_list(sql, l); });
    return l.id;
  }
  // For goals with exactly one key result. EXPECT_EQ is used because the fatal ASSERT macros
  // cannot be used in a function that returns a value.
  store::KeyResultRow only_key_result(const std::string& goal) {
    const auto rows =
        db->read([&](soci::session& sql) { return store::key_results_of_owner(sql, user, goal); });
    EXPECT_EQ(rows.size(), 1u);
    return rows.front();
  }
  std::vector<store::ProgressDay> samples() {
    return db->read([&](soci::session& sql) { return store::progress_days(sql, user, ""); });
  }

  fs::path dir;
  std::unique_ptr<store::Database> db;
  events::LocalEvents events;
  std::unique_ptr<events::Subscription> subscription;
  std::vector<std::string> notices;
  std::string user;
  // "window-1" is the origin that appears after the slash in the recorded notices. The caller
  // refers to the fixture's `events`, which is what connects the commands to the subscription.
  Caller caller() { return Caller{user, "window-1", events}; }
};

// Creating a goal, adding a key result and updating it must send one goals notice apiece. The
// notices are read right after the commands, so delivery has to be complete by the time a command
// returns.
TEST_F(GoalCommands, WritesTellTheCallersWindowsToRefetchGoals) {
  api::GoalFields goal;
  goal.name = "Ship";
  const auto id = create_goal(*db, caller(), goal);
  api::KeyResultFields kr;
  kr.title = "Users";
  add_key_result(*db, caller(), id, kr);
  update_key_result(*db, caller(), only_key_result(id).id, kr);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"goals/window-1", "goals/window-1", "goals/window-1"}));
  notices.clear();
  // Deleting a goal a list rolls up to changes the list as well.
  const auto list = add_list("Project");
  // Linking through the store keeps `notices` empty, so what is compared afterwards comes from the
  // deletion alone.
  db->write([&](soci::session& sql) {
    auto row = *store::find_list(sql, user, list);
    row.goal_id = id;
    store::update_list(sql, row);
  });
  delete_goal(*db, caller(), id);
  EXPECT_EQ(notices, (std::vector<std::string>{"goals/window-1", "lists/window-1"}));
  // The list itself survives the deletion and just loses its link to the goal.
  EXPECT_FALSE(
      db->read([&](soci::session& sql) { return store::find_list(sql, user, list); })->goal_id);
}

TEST_F(GoalCommands, AKeyResultKeepsOnlyTheLinksOfItsKind) {
  api::GoalFields goal;
  goal.name = "G";
  const auto id = create_goal(*db, caller(), goal);
  const auto t1 = add_task("one", true);
  const auto t2 = add_task("two");
  const auto list = add_list("L");
  api::KeyResultFields f;
  f.title = "K";
  f.kind = "task";
  // t1 is given twice on purpose: the view must show two linked tasks, not three. One of the two
  // is completed, hence the progress of 50; counting the duplicate would shift it to two thirds.
  f.linked_task_ids = std::vector<std::string>{t1, t2, t1};
  f.linked_list_id = api::Nullable<std::string>{list};  // ignored for a task key result
  add_key_result(*db, caller(), id, f);
  auto kr = only_key_result(id);
  EXPECT_FALSE(kr.linked_list_id);
  const records::GoalClock clock{domain::Zone::utc(), domain::nowInstant()};
  auto view =
      db->read([&](soci::session& sql) { return records::read_goal_view(sql, user, clock, id); });
  ASSERT_EQ(view->key_results[0].linked_tasks.size(), 2u);
  EXPECT_EQ(view->key_results[0].progress, 50);

  api::KeyResultFields to_list;
  to_list.kind = "list";
  // Changing the kind to list without naming a list is refused. The same request succeeds once it
  // carries a list id.
  EXPECT_THROW(update_key_result(*db, caller(), kr.id, to_list), http::ApiError);
  to_list.linked_list_id = api::Nullable<std::string>{list};
  update_key_result(*db, caller(), kr.id, to_list);
  view =
      db->read([&](soci::session& sql) { return records::read_goal_view(sql, user, clock, id); });
  EXPECT_TRUE(view->key_results[0].linked_tasks.empty());
  EXPECT_EQ(view->key_results[0].list_name, "L");
  // The view could hide leftover links, so the rows are counted in the table itself. Starting at
  // -1 keeps an unfilled result from passing as zero.
  EXPECT_EQ(db->read([](soci::session& sql) {
    int n = -1;
    sql << "SELECT COUNT(*) FROM key_result_tasks", soci::into(n);
    return n;
  }),
            0);
}

// Samples are keyed by the owner's local date. Recording also prunes old ones, so of the two
// seeded days one remains next to the new sample.
TEST_F(GoalCommands, SamplesBelongToTheOwnersLocalDayAndKeepThirtyDays) {
  api::GoalFields goal;
  goal.name = "Trend";
  const auto id = create_goal(*db, caller(), goal);
  api::KeyResultFields f;
  f.title = "Number";
  f.current_value = 40;
  add_key_result(*db, caller(), id, f);
  const auto kr = only_key_result(id).id;
  db->write([&](soci::session& sql) {
    // The zone has to be stored before recording, since it decides which date the sample gets.
    store::remember_time_zone(sql, user, "Pacific/Auckland", now_instant());
    store::save_progress_day(sql, {kr, "2030-05-01", 7});  // 30 days before: kept
    store::save_progress_day(sql, {kr, "2030-04-30", 3});  // 31 days before: forgotten
  });
  // 20:00 UTC on 30 May is already 31 May in Auckland.
  const auto now = at(2030, 5, 30, 20);
  // The return value counts the samples written, which is how the later calls show that an
  // unchanged value writes nothing.
  EXPECT_EQ(record_all_goal_progress(*db, now), 1);
  auto stored = samples();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].day, "2030-05-01");
  EXPECT_EQ(stored[1].day, "2030-05-31");
  EXPECT_EQ(stored[1].progress, 40);

  // Nothing changed: nothing is written. A change that day replaces the day's sample.
  EXPECT_EQ(record_all_goal_progress(*db, now + hours{1}), 0);
  f.current_value = 55;
  update_key_result(*db, caller(), kr, f);
  // Two hours later it is still 31 May in Auckland, so the new value overwrites that day's row and
  // the count of stored samples stays at two.
  EXPECT_EQ(record_all_goal_progress(*db, now + hours{2}), 1);
  stored = samples();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].progress, 55);
}

// The end of a day is one millisecond before the next local midnight. Berlin is at UTC+2 on 1 May,
// giving 21:59:59.999Z, and at UTC+1 on 30 March, giving 22:59:59.999Z. On 31 March the clocks
// move during the day, so the offset at its end counts, not the one at its start.
TEST(EndOfLocalDay, IsTheLastMillisecondOfTheDayInTheZone) {
  const auto berlin = *domain::Zone::named("Europe/Berlin");
  EXPECT_EQ(api::end_of_local_day("2030-05-01", domain::Zone::utc()), "2030-05-01T23:59:59.999Z");
  EXPECT_EQ(api::end_of_local_day("2030-05-01", berlin), "2030-05-01T21:59:59.999Z");
  EXPECT_EQ(api::end_of_local_day("2030-03-30", berlin), "2030-03-30T22:59:59.999Z");
  EXPECT_EQ(api::end_of_local_day("2030-03-31", berlin), "2030-03-31T21:59:59.999Z");  // DST
  // Impossible dates and wrongly formed text both give an empty result instead of an exception.
  for (const char* bad : {"2030-02-30", "2030-13-01", "30-05-01", "2030/05/01", "2030-05-1x", ""}) {
    EXPECT_FALSE(api::end_of_local_day(bad, berlin)) << bad;
  }
}

}  // namespace
}  // namespace tuvo::commands
