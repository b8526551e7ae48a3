// The timer's commands against a real database, several devices at once: however their requests
// interleave, a session becomes one entry, and one session runs.
#include <gtest/gtest.h>

#include <unistd.h>
#include <barrier>
#include <filesystem>
#include <thread>

#include "commands/time_tracking.hpp"
#include "domain/instant.hpp"
#include "events/local_events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/tasks.hpp"
#include "store/users.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Gives each test its own migrated database file with one user in it. The helpers seed rows
// straight through the store and run commands from several threads, which share the database and
// the event bus the way devices of one account would.
class TimerCommands : public ::testing::Test {
 protected:
  TimerCommands() {
    crypto_init();
    // The process id and a fresh id keep test processes that run side by side out of each other's
    // directory.
    dir_ =
        fs::temp_directory_path() / ("tuvo-timer-" + std::to_string(::getpid()) + "-" + new_uuid());
    fs::create_directories(dir_);
    db = store::Database::open((dir_ / "t.db").string(), 4);
    store::apply_migrations(*db, store::embedded_migrations());
    store::UserRow user;
    user.id = new_uuid();
    user.email = "timer@example.com";
    user.created_at = user.updated_at = now_instant();
    db->write([&](soci::session& sql) { store::insert_user(sql, user); });
    user_id = user.id;
  }
  ~TimerCommands() override {
    // The database goes first, so its files are closed before their directory is removed.
    db.reset();
    fs::remove_all(dir_);
  }

  std::string add_task(const std::string& title) {
    store::TaskRow t;
    t.id = new_uuid();
    t.owner_id = user_id;
    t.title = title;
    t.created_at = t.updated_at = now_instant();
    db->write([&](soci::session& sql) { store::insert_task(sql, t); });
    return t.id;
  }
  // A session on the task that began `ago` before now (as if started then).
  void seed_running(const std::string& task_id, seconds ago) {
    // Writing the row directly, without start_timer, lets a session look minutes or hours old
    // without any waiting.
    store::FocusTimerRow row;
    row.user_id = user_id;
    row.session_id = new_uuid();
    row.task_id = task_id;
    row.task_title = "seeded";
    row.state = "running";
    row.segment_started_at = domain::formatInstant(domain::nowInstant() - ago);
    row.updated_at = now_instant();
    // The assertion returns from the lambda only: a failed insert marks the test as failed, but
    // the caller carries on.
    db->write([&](soci::session& sql) { ASSERT_TRUE(store::insert_focus_timer(sql, row)); });
  }
  long long count(const std::string& table) {
    long long n = 0;
    // A table name cannot be a bound parameter, so it is joined into the text; pass only literals
    // here.
    db->read([&](soci::session& sql) { sql << "SELECT COUNT(*) FROM " + table, soci::into(n); });
    return n;
  }
  // Devices share the user and differ by name alone, so their commands compete for the same
  // session.
  Actor device(const std::string& name) { return Actor{*db, events, user_id, name, std::nullopt}; }

  // Runs `work(device)` on `devices` threads released at the same moment.
  template <class Work>
  void at_once(int devices, Work work) {
    // The barrier's count must equal the number of threads started below; with fewer arrivals,
    // every thread would wait forever.
    std::barrier start(devices);
    std::vector<std::thread> threads;
    for (int d = 0; d < devices; ++d) {
      // The index is captured by value because the loop changes it while threads run. The rest can
      // be references, since the threads are joined before this function returns.
      threads.emplace_back([&, d] {
        start.arrive_and_wait();
        work(d);
      });
    }
    for (auto& t : threads) t.join();
  }

  fs::path dir_;
  std::unique_ptr<store::Database> db;
  events::LocalEvents events;
  std::string user_id;
};

TEST_F(TimerCommands, StopsFromSeveralDevicesAtOnceMakeOneEntry) {
  const auto task = add_task("Write report");
  for (int round = 1; round <= 10; ++round) {
    seed_running(task, minutes{10});
    std::vector<std::optional<store::TimeEntryRow>> answers(3);
    // Each thread writes only its own slot of a vector sized beforehand, so no lock is needed, and
    // the join makes the answers readable here.
    at_once(3, [&](int d) { answers[d] = stop_timer(device("device-" + std::to_string(d))); });
    // Entries pile up over the rounds: after round 4 there must be 4 rows, not 12.
    ASSERT_EQ(count("time_entries"), round) << "round " << round;
    EXPECT_EQ(count("focus_timers"), 0);
    for (const auto& answer : answers) {
      ASSERT_TRUE(answer) << "every device is answered with the entry";
      EXPECT_EQ(answer->id, answers[0]->id);
      // Ten minutes are 600 s; the tolerance covers the time between seeding the row and stopping
      // it.
      EXPECT_NEAR(double(answer->seconds), 600, 2);
    }
  }
}

TEST_F(TimerCommands, StartsFromSeveralDevicesAtOnceLeaveOneSession) {
  std::vector<std::string> tasks;
  for (int i = 0; i < 4; ++i) tasks.push_back(add_task("Task " + std::to_string(i)));
  // Nothing is stopped between rounds, so from the second round on the starts also meet the
  // session left by the round before.
  for (int round = 0; round < 5; ++round) {
    std::vector<TimerAnswer> answers(4);
    at_once(4, [&](int d) { answers[d] = start_timer(device("d" + std::to_string(d)), tasks[d]); });
    EXPECT_EQ(count("focus_timers"), 1);
    for (int d = 0; d < 4; ++d) {
      ASSERT_TRUE(answers[d].timer);
      EXPECT_EQ(answers[d].timer->task_id, tasks[d]) << "each device sees its own start";
    }
  }
  // The same task from every device at once: one session, started once.
  stop_timer(device("d0"));
  std::vector<TimerAnswer> same(4);
  // The timer was stopped just before, so one of the four starts creates the session and reports a
  // change; the other three find their task running and answer with the same session.
  at_once(4, [&](int d) { same[d] = start_timer(device("d" + std::to_string(d)), tasks[0]); });
  EXPECT_EQ(count("focus_timers"), 1);
  int changed = 0;
  for (const auto& a : same) {
    changed += a.changed ? 1 : 0;
    EXPECT_EQ(a.timer->session_id, same[0].timer->session_id);
  }
  EXPECT_EQ(changed, 1);
}

TEST_F(TimerCommands, PausesAndResumesAtOnceSettleOnOneState) {
  const auto task = add_task("Read");
  seed_running(task, minutes{5});
  std::vector<TimerAnswer> paused(3);
  at_once(3, [&](int d) { paused[d] = pause_timer(device("d" + std::to_string(d))); });
  int changed = 0;
  for (const auto& a : paused) {
    ASSERT_TRUE(a.timer);
    EXPECT_EQ(a.timer->state, "paused");
    // Pausing moves the running segment into the accumulated time: 5 minutes become about 300 s,
    // whichever device got there first.
    EXPECT_NEAR(double(a.timer->accumulated_seconds), 300, 2);
    changed += a.changed ? 1 : 0;
  }
  EXPECT_EQ(changed, 1) << "one device paused; the others found it paused";
  const auto resumed = resume_timer(device("d0"));
  EXPECT_EQ(resumed.timer->state, "running");
  // Resuming opens a new segment and leaves the accumulated total alone, so this comparison can be
  // exact.
  EXPECT_EQ(resumed.timer->accumulated_seconds, paused[0].timer->accumulated_seconds);
}

TEST_F(TimerCommands, ASessionPastTheLongestLengthIsClosedCapped) {
  const auto task = add_task("Forgotten");
  // 13 hours exceed the cap of 12, so the pause below closes the session into an entry and leaves
  // nothing paused.
  seed_running(task, hours{13});
  const auto answer = pause_timer(device("d0"));
  EXPECT_FALSE(answer.timer) << "nothing runs any more";
  EXPECT_TRUE(answer.changed);
  const auto entry = stop_timer(device("d1"));
  ASSERT_TRUE(entry) << "the stop right after answers the entry the cap made";
  EXPECT_TRUE(entry->capped);
  // Exact, unlike the other durations: the cap sets the length, 43200 s, and not the clock.
  EXPECT_EQ(entry->seconds, 12 * 3600);
  EXPECT_EQ(count("time_entries"), 1);
}

TEST_F(TimerCommands, AnotherAccountsTaskCannotBeTimed) {
  const auto task = add_task("Mine");
  Actor stranger{*db, events, "someone-else", "x", std::nullopt};
  try {
    start_timer(stranger, task);
    // FAIL returns from the test without throwing, so the handler below cannot swallow it. The 404
    // answers as if the task did not exist.
    FAIL() << "expected 404";
  } catch (const http::ApiError& e) {
    EXPECT_EQ(e.status(), 404);
  }
  EXPECT_EQ(count("focus_timers"), 0);
}

}  // namespace
}  // namespace tuvo::commands
