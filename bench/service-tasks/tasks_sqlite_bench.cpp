// Seeds a tuvo-server database with a task load, and times the bare SQLite queries that produce
// the rows of GET /api/tasks/tree, GET /api/tasks?filter=today and GET /api/board for one list.
//
//   tuvo_tasks_sqlite_bench seed DB USER_ID      prints the id of the 1,000-task list
//   tuvo_tasks_sqlite_bench measure DB USER_ID LIST_ID [ITERATIONS]
//   tuvo_tasks_sqlite_bench writes DB USER_ID [COMMITS]   one-row commits/s, synchronous FULL
//                                                         (the service's) against NORMAL
//
// The SQL below is the service's (store/tasks.cpp, store/lists.cpp, store/statuses.cpp): the same
// statements with the same parameters, stepped to the last row with every column read.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Owns one SQLite connection and turns failures to open, execute or prepare into exceptions, which
// main prints. It can't be copied, because two objects would then close the same handle.
class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
    // Lets a statement wait up to 10 seconds for another connection's lock before it fails with a
    // busy error.
    exec("PRAGMA busy_timeout = 10000");
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message buffer belongs to SQLite, so the text is copied into a string before
      // sqlite3_free releases it.
      std::string message = error ? error : "error";
      sqlite3_free(error);
      throw std::runtime_error(message + " in " + sql);
    }
  }
  // Compiles a statement that the caller then owns. Finalize it before the Db goes out of scope,
  // since sqlite3_close refuses to close a connection that still has statements.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
    }
    return st;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Formats a time as UTC text with the milliseconds fixed at 000; instant(0) gives
// "1970-01-01T00:00:00.000Z". The fixed width makes text order equal time order for present-day
// dates, and the due_at and hide_until comparisons in the queries rely on that.
std::string instant(std::time_t t) {
  char buffer[64];
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return buffer;
}

// Binds values[0] to ?1, values[1] to ?2 and so on, all as text. The statement must be freshly
// prepared or reset, because SQLite rejects binding while one is being stepped.
void bind_all(sqlite3_stmt* st, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    sqlite3_bind_text(st, int(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
  }
}

// Runs a statement to its end, reading every column as the service does; answers the row count.
std::size_t drain(sqlite3_stmt* st) {
  std::size_t rows = 0;
  // Volatile, so that the compiler can't drop the sum as unused.
  volatile std::size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // Asking for the text first converts a number to text, so the byte count taken next is the
      // length of that text. A NULL column gives a null pointer and adds nothing.
      const auto* text = sqlite3_column_text(st, c);
      if (text != nullptr) bytes = bytes + static_cast<std::size_t>(sqlite3_column_bytes(st, c));
    }
  }
  // Makes the statement ready for the next bind_all. A reset keeps the old bindings, so each run
  // has to bind its values again.
  sqlite3_reset(st);
  return rows;
}

// Ends after the join, so callers append their own WHERE using the alias t. The correlated
// subquery runs for each row returned and counts direct children, completed ones included. The
// LEFT JOIN keeps top-level tasks, whose parent_list_id is then NULL.
constexpr const char* kTaskColumns =
    "SELECT t.id, t.owner_id, t.list_id, t.parent_task_id, t.title, t.description, t.status_id,"
    " t.priority, t.position, t.due_at, t.start_at, t.completed_at, t.hide_until, t.remind_at,"
    " t.context_tags, t.effort, t.is_next_action, t.recurrence, t.task_type, t.best_time,"
    " t.assignee_id, t.created_at, t.updated_at, t.recurrence_origin, t.next_occurrence_id,"
    " t.status_before_completion,"
    " (SELECT COUNT(*) FROM tasks c WHERE c.parent_task_id = t.id) AS subtask_count,"
    " p.list_id AS parent_list_id"
    " FROM tasks t LEFT JOIN tasks p ON p.id = t.parent_task_id";
constexpr const char* kListColumns =
    "SELECT id, owner_id, workspace_id, parent_id, name, kind, position, archived, created_at,"
    " updated_at, color, icon, is_project, project_status, outcome, goal_id,"
    " move_completed_to_status, notify_task_added, notify_task_completed, default_view"
    " FROM lists";
constexpr const char* kStatusColumns =
    "SELECT id, owner_id, list_id, name, position, color, is_completed, canonical_key,"
    " created_at, updated_at FROM statuses";

// Fills the database for an existing user in one transaction: it reads the user's statuses and
// personal workspace, inserts lists, then tasks with their labels. The contents follow from the
// counter n, so two runs differ only in their timestamps.
int seed(const std::string& path, const std::string& user) {
  Db db(path);
  // Takes the write lock before the first read, so that no other writer can change the statuses or
  // workspace while the inserts use them.
  db.exec("BEGIN IMMEDIATE");
  const std::time_t now = std::time(nullptr);
  const std::string stamp = instant(now);
  std::vector<std::string> statuses;
  {
    // Rows without a list_id are the user's general statuses; their ids are handed out to the
    // tasks in turn further down.
    sqlite3_stmt* st = db.prepare(
        "SELECT id FROM statuses WHERE owner_id = ?1 AND list_id IS NULL"
        " ORDER BY position");
    bind_all(st, {user});
    while (sqlite3_step(st) == SQLITE_ROW) {
      statuses.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  std::string workspace;
  {
    sqlite3_stmt* st =
        db.prepare("SELECT id FROM workspaces WHERE owner_id = ?1 AND is_personal = 1");
    bind_all(st, {user});
    if (sqlite3_step(st) == SQLITE_ROW)
      workspace = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }

  // 50 lists: every fourth starts a chain three deep (top, child, grandchild); list 0 is the big
  // one.
  sqlite3_stmt* list = db.prepare(
      "INSERT INTO lists (id, owner_id, workspace_id, parent_id, name, kind, position, archived,"
      " created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, 'list', ?6, 0, ?7, ?7)");
  std::vector<std::string> lists;
  for (int i = 0; i < 50; ++i) {
    const std::string id = "bench-list-" + std::to_string(i);
    // Remainders 2 and 3 hang under the list inserted just before. List 1 is a top, 2 its child
    // and 3 its grandchild, while list 4 stands alone and 5 starts the next chain. List 0 is never
    // nested, so lists.back() has an element when it is used.
    const bool nested = i % 4 == 2 || i % 4 == 3;
    sqlite3_bind_text(list, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(list, 2, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(list, 3, workspace.c_str(), -1, SQLITE_TRANSIENT);
    if (nested) {
      sqlite3_bind_text(list, 4, lists.back().c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(list, 4);
    }
    const std::string name = "List " + std::to_string(i);
    sqlite3_bind_text(list, 5, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(list, 6, i + 1);
    sqlite3_bind_text(list, 7, stamp.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(list) != SQLITE_DONE) throw std::runtime_error("list insert failed");
    // The prepared insert is reused for the next list; without the reset its parameters could not
    // be bound again.
    sqlite3_reset(list);
    lists.push_back(id);
  }
  sqlite3_finalize(list);

  // 10,000 tasks: 1,000 in list 0 (700 top-level, 300 subtasks), 9,000 over the other 49.
  sqlite3_stmt* task = db.prepare(
      "INSERT INTO tasks (id, owner_id, list_id, parent_task_id, title, description, status_id,"
      " priority, position, due_at, completed_at, context_tags, is_next_action, created_at,"
      " updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?14)");
  sqlite3_stmt* label = db.prepare(
      "INSERT INTO task_labels (task_id, owner_id, label, label_key) VALUES (?1, ?2, ?3, ?3)");
  // Runs on across all lists. It makes the task ids unique and, through its remainders, picks each
  // task's column values.
  int n = 0;
  // Inserts one task plus its label rows and returns the new id, so that fill can use it as a
  // parent. A null parent makes a top-level task.
  const auto add = [&](const std::string& list_id, const std::string* parent, int position) {
    const std::string id = "bench-task-" + std::to_string(n);
    const std::string title = "Task number " + std::to_string(n) + " with a realistic title";
    const std::string description =
        n % 3 == 0 ? "Some **notes** about this task, a line or two." : "";
    // Spreads due dates from 30 days back to 30 days ahead, with a varying hour. For n = 0 the
    // task is due exactly 30 days ago; for n = 30 the day offset is 0 and the hour offset 6, so it
    // is due six hours from now.
    const std::string due = instant(now + (long(n % 61) - 30) * 86400L + (n % 24) * 3600L);
    const std::string done = instant(now - (n % 10) * 86400L);
    // The test for 7 comes first, so n = 21, divisible by both 7 and 3, gets "@waiting" and not
    // the home and errand pair.
    const char* tags = n % 7 == 0 ? "[\"@waiting\"]" : n % 3 == 0 ? "[\"home\",\"errand\"]" : "[]";
    sqlite3_bind_text(task, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(task, 2, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(task, 3, list_id.c_str(), -1, SQLITE_TRANSIENT);
    if (parent) {
      sqlite3_bind_text(task, 4, parent->c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(task, 4);
    }
    sqlite3_bind_text(task, 5, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(task, 6, description.c_str(), -1, SQLITE_TRANSIENT);
    // Every fifth task has no status. The check for an empty list also keeps the modulo below from
    // dividing by zero.
    if (!statuses.empty() && n % 5 != 4) {
      sqlite3_bind_text(task, 7, statuses[n % statuses.size()].c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(task, 7);
    }
    sqlite3_bind_int(task, 8, n % 4);
    sqlite3_bind_double(task, 9, position);
    // A quarter of the tasks have no due date, which gives the today query's IS NOT NULL test rows
    // to reject.
    if (n % 4 != 3) {
      sqlite3_bind_text(task, 10, due.c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(task, 10);
    }
    // One task in ten is completed. The tree and today queries filter these out, while the board
    // query keeps them.
    if (n % 10 == 0) {
      sqlite3_bind_text(task, 11, done.c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(task, 11);
    }
    // The tags are string literals that live as long as the program, so SQLite need not copy them.
    // The strings built in this function are bound as TRANSIENT, which does copy.
    sqlite3_bind_text(task, 12, tags, -1, SQLITE_STATIC);
    sqlite3_bind_int(task, 13, n % 11 == 0);
    sqlite3_bind_text(task, 14, stamp.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(task) != SQLITE_DONE) throw std::runtime_error("task insert failed");
    sqlite3_reset(task);
    // Writes one label row for each tag in the JSON text, so that task_labels agrees with
    // context_tags. Searching with the quotes included matches whole tags only.
    for (const char* l : {"@waiting", "home", "errand"}) {
      if (std::string(tags).find(std::string("\"") + l + "\"") == std::string::npos) continue;
      sqlite3_bind_text(label, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(label, 2, user.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(label, 3, l, -1, SQLITE_STATIC);
      sqlite3_step(label);
      sqlite3_reset(label);
    }
    ++n;
    return id;
  };
  // Adds the top-level tasks first, because the subtasks need their ids. Subtasks go round the
  // parents in turn: with 700 roots and 300 subtasks, the first 300 roots get one each. Needs at
  // least one root when there are subtasks. Positions start from 0 in both groups.
  const auto fill = [&](const std::string& list_id, int roots, int subtasks) {
    std::vector<std::string> parents;
    for (int i = 0; i < roots; ++i) parents.push_back(add(list_id, nullptr, i));
    for (int i = 0; i < subtasks; ++i) add(list_id, &parents[i % parents.size()], i);
  };
  fill(lists[0], 700, 300);
  for (std::size_t i = 1; i < lists.size(); ++i) {
    // 9000 / 49 is 183 with 33 left over, so lists 1 to 33 get 184 tasks and lists 34 to 49 get
    // 183: 6,072 + 2,928 = 9,000.
    const int count = 9000 / 49 + (i <= 9000 % 49 ? 1 : 0);
    // A fifth, rounded down, become subtasks: 184 tasks split into 148 roots and 36 subtasks.
    fill(lists[i], count - count / 5, count / 5);
  }
  sqlite3_finalize(task);
  sqlite3_finalize(label);
  db.exec("COMMIT");
  // Collects index statistics, so that the query planner chooses its plans from the sizes of the
  // seeded tables.
  db.exec("ANALYZE");
  // The only output on stdout, so a script can capture it and pass it to measure as LIST_ID.
  std::printf("%s\n", lists[0].c_str());
  return 0;
}

// Latencies in milliseconds, runs per second, and the row count of the last run.
struct Timing {
  double p50_ms, p99_ms, per_second;
  std::size_t rows;
};

// Times each call of run separately, after 20 untimed calls that fill the caches. Needs at least
// one iteration, as the percentiles index into the samples.
Timing time_it(int iterations, const std::function<std::size_t()>& run) {
  std::vector<double> ms;
  std::size_t rows = 0;
  for (int i = 0; i < 20; ++i) rows = run();  // warm-up
  double total = 0;
  for (int i = 0; i < iterations; ++i) {
    const auto start = Clock::now();
    rows = run();
    const double d = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ms.push_back(d);
    total += d;
  }
  std::sort(ms.begin(), ms.end());
  // Picks the sample at position q * size of the sorted times: with 500 samples, p50 is index 250
  // and p99 index 495. The min keeps the index inside the vector.
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * ms.size()))]; };
  return {at(0.50), at(0.99), 1000.0 * iterations / total, rows};
}

// Prepares the statements once and reuses them, so the timings cover binding, stepping and reading
// columns but not SQL compilation.
int measure(const std::string& path, const std::string& user, const std::string& list,
            int iterations) {
  Db db(path);
  const std::time_t now = std::time(nullptr);
  const std::string now_text = instant(now);
  // Dropping the remainder of a day gives midnight UTC: 1,000,000 seconds becomes 950,400. The
  // day's limits are therefore in UTC; the settings row is read in today_run but does not shift
  // them.
  const std::string today = instant(now - now % 86400);
  const std::string tomorrow = instant(now - now % 86400 + 86400);

  sqlite3_stmt* one_list =
      db.prepare(std::string(kListColumns) + " WHERE id = ?1 AND owner_id = ?2");
  sqlite3_stmt* all_lists = db.prepare(std::string(kListColumns) +
                                       " WHERE owner_id = ?1 ORDER BY position, created_at, id");
  sqlite3_stmt* statuses = db.prepare(
      std::string(kStatusColumns) +
      " WHERE owner_id = ?1 ORDER BY CASE WHEN list_id IS NULL THEN 0 ELSE 1 END, list_id,"
      " position, created_at, id");
  sqlite3_stmt* settings = db.prepare(
      "SELECT time_zone, tz_offset, statuses_seeded FROM task_settings WHERE user_id = ?1");
  // For the seeded list this yields at most 900 of its 1,000 tasks, because the 100 with n
  // divisible by 10 are completed.
  sqlite3_stmt* tree = db.prepare(std::string(kTaskColumns) +
                                  " WHERE t.owner_id = ?1 AND t.list_id = ?2 AND"
                                  " t.completed_at IS NULL AND (t.hide_until IS NULL OR"
                                  " t.hide_until <= ?3)");
  // The range is half open: a task due exactly at tomorrow's midnight is not part of today.
  sqlite3_stmt* today_tasks = db.prepare(
      std::string(kTaskColumns) +
      " WHERE t.owner_id = ?1 AND t.completed_at IS NULL AND t.due_at IS NOT NULL AND"
      " t.due_at >= ?2 AND t.due_at < ?3 AND (t.hide_until IS NULL OR t.hide_until <= ?4)"
      " ORDER BY t.position, t.created_at, t.id");
  sqlite3_stmt* board = db.prepare(std::string(kTaskColumns) +
                                   " WHERE t.owner_id = ?1 AND (t.hide_until IS NULL OR"
                                   " t.hide_until <= ?2) AND t.list_id IN (?3)"
                                   " ORDER BY t.position, t.created_at, t.id");

  // Each of these lambdas issues the statements of one request in sequence and returns the row
  // count of its task query; the rows of the supporting queries are read but not counted.
  const auto tree_run = [&] {
    bind_all(one_list, {list, user});
    drain(one_list);
    bind_all(tree, {user, list, now_text});
    return drain(tree);
  };
  const auto today_run = [&] {
    bind_all(settings, {user});
    drain(settings);
    bind_all(today_tasks, {user, today, tomorrow, now_text});
    return drain(today_tasks);
  };
  const auto board_run = [&] {
    bind_all(all_lists, {user});
    drain(all_lists);
    bind_all(board, {user, now_text, list});
    const std::size_t rows = drain(board);
    bind_all(statuses, {user});
    drain(statuses);
    return rows;
  };
  const struct {
    const char* name;
    std::function<std::size_t()> run;
  } cases[] = {{"tree", tree_run}, {"today", today_run}, {"board", board_run}};
  for (const auto& c : cases) {
    const Timing t = time_it(iterations, c.run);
    // One line per case: name, p50 ms, p99 ms, runs per second, rows.
    std::printf("%s %.3f %.3f %.0f %zu\n", c.name, t.p50_ms, t.p99_ms, t.per_second, t.rows);
  }
  for (auto* st : {one_list, all_lists, statuses, settings, tree, today_tasks, board}) {
    sqlite3_finalize(st);
  }
  return 0;
}

}  // namespace

// The price of durable commits: the same one-row write transactions (a preference upsert, as
// PUT /api/preferences does) in WAL mode with synchronous FULL, which the service uses so that an
// acknowledged write survives a power cut, and with NORMAL, which syncs only at checkpoints.
int writes(const std::string& path, const std::string& user, int commits) {
  Db db(path);
  // WAL mode is recorded in the database file and remains after this run, unlike synchronous,
  // which applies to this connection only.
  db.exec("PRAGMA journal_mode = WAL");
  for (const char* mode : {"FULL", "NORMAL"}) {
    // Set between transactions, because SQLite does not change this level inside one.
    db.exec(std::string("PRAGMA synchronous = ") + mode);
    // Both modes hit the same key, so after the first insert each commit updates that one row and
    // the table does not grow.
    sqlite3_stmt* st = db.prepare(
        "INSERT INTO preferences (user_id, pref_key, value_json, updated_at)"
        " VALUES (?1, 'bench-durability', ?2, '2026-01-01T00:00:00.000Z')"
        " ON CONFLICT (user_id, pref_key) DO UPDATE SET value_json = excluded.value_json");
    const auto started = Clock::now();
    for (int i = 0; i < commits; ++i) {
      // Each write gets its own transaction, so the measured time includes one full commit per
      // row.
      db.exec("BEGIN IMMEDIATE");
      const std::string value = std::to_string(i);
      sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error("the write failed");
      sqlite3_reset(st);
      db.exec("COMMIT");
    }
    const double secs = std::chrono::duration<double>(Clock::now() - started).count();
    sqlite3_finalize(st);
    std::printf("writes %s %.0f commits/s %.3f ms/commit\n", mode, commits / secs,
                secs * 1000 / commits);
  }
  // Removes the benchmark's row again, after both modes have been timed.
  db.exec("DELETE FROM preferences WHERE pref_key = 'bench-durability'");
  return 0;
}

// Chooses the mode by name and argument count, where argc includes the program name. Exits with 2
// and the usage text when nothing matches, and with 1 when a mode throws.
int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "seed" && argc == 4) return seed(argv[2], argv[3]);
    if (mode == "measure" && (argc == 5 || argc == 6)) {
      return measure(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 500);
    }
    if (mode == "writes" && (argc == 4 || argc == 5)) {
      return writes(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 2000);
    }
    std::fprintf(stderr,
                 "usage: %s seed DB USER_ID | measure DB USER_ID LIST_ID [ITERATIONS]"
                 " | writes DB USER_ID [COMMITS]\n",
                 argv[0]);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tuvo_tasks_sqlite_bench: %s\n", e.what());
    return 1;
  }
}
