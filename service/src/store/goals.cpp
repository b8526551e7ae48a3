/*
 * Reads and writes goals, key results, their task links and daily samples on the session the
 * caller passes in. Whole-row reads and writes go through a record description, which gives the
 * columns and the row mapping, while joins and aggregates bind their results by hand. No function
 * here opens a transaction, so a caller that needs several statements to take effect together, as
 * when deleting a goal or replacing task links, has to hold one around the call.
 */
#include "store/goals.hpp"

#include <cmath>

#include "records/descriptions.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// Fixes the table alias as r, which the conditions and orderings appended by callers rely on.
template <class Row>
Query select_rows(const records::Record<Row>& record, std::string_view table) {
  Query q;
  q << "SELECT " << select_list(record, "r") << " FROM " << table << " r";
  return q;
}

Query select_goals() { return select_rows(records::goal_description(), "goals"); }
Query select_key_results() { return select_rows(records::key_result_description(), "key_results"); }

}  // namespace

std::vector<GoalRow> goals_of_owner(soci::session& sql, const std::string& owner_id,
                                    std::optional<bool> archived) {
  Query q = select_goals();
  q << " WHERE r.owner_id = " << q.text(owner_id);
  // Tests whether a filter was given, not its value: false still adds the condition and compares
  // with 0, while an unset filter returns both kinds.
  if (archived) q << " AND r.is_archived = " << q.integer(*archived ? 1 : 0);
  q << " ORDER BY r.created_at, r.id";
  return read_rows(sql, records::goal_description(), q);
}

// Matching the owner as well as the id makes another owner's goal look the same as a missing one:
// both give nullopt.
std::optional<GoalRow> find_goal(soci::session& sql, const std::string& owner_id,
                                 const std::string& id) {
  Query q = select_goals();
  q << " WHERE r.id = " << q.text(id) << " AND r.owner_id = " << q.text(owner_id);
  auto rows = read_rows(sql, records::goal_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void insert_goal(soci::session& sql, const GoalRow& row) {
  insert_row(sql, records::goal_description(), "goals", row);
}

void update_goal(soci::session& sql, const GoalRow& row) {
  update_row(sql, records::goal_description(), "goals", row);
}

// The result speaks only of lists: false can mean that no list was linked, and says nothing about
// whether the goal existed.
bool delete_goal(soci::session& sql, const std::string& owner_id, const std::string& id,
                 const std::string& now) {
  int lists = 0;
  // Counted before the update, because afterwards no list matches this goal id any more.
  sql << "SELECT COUNT(*) FROM lists WHERE owner_id = :o AND goal_id = :g", soci::into(lists),
      soci::use(owner_id), soci::use(id);
  if (lists > 0) {
    // Clearing the link in a statement of its own also stamps updated_at, so the affected lists
    // show as changed.
    sql << "UPDATE lists SET goal_id = NULL, updated_at = :now WHERE owner_id = :o AND"
           " goal_id = :g",
        soci::use(now), soci::use(owner_id), soci::use(id);
  }
  sql << "DELETE FROM goals WHERE id = :id AND owner_id = :o", soci::use(id), soci::use(owner_id);
  return lists > 0;
}

std::vector<KeyResultRow> key_results_of_owner(soci::session& sql, const std::string& owner_id,
                                               const std::optional<std::string>& goal_id) {
  Query q = select_key_results();
  q << " WHERE r.owner_id = " << q.text(owner_id);
  if (goal_id) q << " AND r.goal_id = " << q.text(*goal_id);
  // Without a goal filter, goal_id comes first so that the key results of one goal stay together;
  // position orders them within it.
  q << " ORDER BY r.goal_id, r.position, r.created_at, r.id";
  return read_rows(sql, records::key_result_description(), q);
}

std::optional<KeyResultRow> find_key_result(soci::session& sql, const std::string& owner_id,
                                            const std::string& id) {
  Query q = select_key_results();
  q << " WHERE r.id = " << q.text(id) << " AND r.owner_id = " << q.text(owner_id);
  auto rows = read_rows(sql, records::key_result_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// Selects by goal id alone, so the caller settles whose goal it is beforehand.
int count_key_results(soci::session& sql, const std::string& goal_id) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM key_results WHERE goal_id = :g", soci::into(count),
      soci::use(goal_id);
  return count;
}

double next_key_result_position(soci::session& sql, const std::string& goal_id) {
  double max = 0;
  // MAX over no rows yields NULL, which SOCI can only report through an indicator; without one the
  // fetch would throw.
  soci::indicator ind = soci::i_null;
  sql << "SELECT MAX(position) FROM key_results WHERE goal_id = :g", soci::into(max, ind),
      soci::use(goal_id);
  // Rounding down before adding one gives a whole number above the maximum even after fractional
  // positions: a maximum of 2.5 gives 3, and 2 also gives 3. A goal with no key results starts at
  // 0.
  return ind == soci::i_ok ? std::floor(max) + 1 : 0;
}

void insert_key_result(soci::session& sql, const KeyResultRow& row) {
  insert_row(sql, records::key_result_description(), "key_results", row);
}

void update_key_result(soci::session& sql, const KeyResultRow& row) {
  update_row(sql, records::key_result_description(), "key_results", row);
}

void delete_key_result(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM key_results WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

// Old links are removed first and positions restart at 0, so three ids are stored as 0, 1 and 2.
// An empty vector just clears the links. Ids are inserted as given, with no check for duplicates.
void set_key_result_tasks(soci::session& sql, const std::string& key_result_id,
                          const std::vector<std::string>& task_ids) {
  sql << "DELETE FROM key_result_tasks WHERE key_result_id = :k", soci::use(key_result_id);
  int position = 0;
  for (const auto& task_id : task_ids) {
    sql << "INSERT INTO key_result_tasks (key_result_id, task_id, position) VALUES (:k, :t, :p)",
        soci::use(key_result_id), soci::use(task_id), soci::use(position);
    ++position;
  }
}

// Ownership is checked on the key result, not on the task. The inner joins drop a link whose key
// result or task no longer exists.
std::vector<KeyResultTask> key_result_tasks(soci::session& sql, const std::string& owner_id,
                                       const std::optional<std::string>& goal_id) {
  Query q;
  q << "SELECT l.key_result_id, t.id, t.title, t.completed_at, t.due_at FROM key_result_tasks l"
       " JOIN key_results k ON k.id = l.key_result_id JOIN tasks t ON t.id = l.task_id"
       " WHERE k.owner_id = "
    << q.text(owner_id);
  if (goal_id) q << " AND k.goal_id = " << q.text(*goal_id);
  q << " ORDER BY l.key_result_id, l.position";
  std::vector<KeyResultTask> out;
  KeyResultTask row;
  // These two columns may be NULL, so each is bound with its own indicator instead of straight
  // into the row.
  NullableText completed, due;
  soci::statement st(sql);
  st.exchange(soci::into(row.key_result_id));
  st.exchange(soci::into(row.task_id));
  st.exchange(soci::into(row.title));
  st.exchange(soci::into(completed.value, completed.ind));
  st.exchange(soci::into(due.value, due.ind));
  // When run returns true the first row is already in the bound variables, so it is stored before
  // fetch moves on; a plain while loop would lose it.
  if (run(st, q)) {
    do {
      // Completion is read from whether completed_at holds a value; the time itself is not passed
      // on.
      row.done = completed.ind == soci::i_ok;
      row.due_at = due.get();
      out.push_back(row);
    } while (st.fetch());
  }
  return out;
}

// Grouping starts from tasks, so a list without tasks has no entry and callers must read absence
// as zero. For three tasks of which one is completed, the CASE sums 0, 0 and 1, giving total 3 and
// completed 1.
std::map<std::string, ListTaskCount> task_counts_by_list(soci::session& sql,
                                                         const std::string& owner_id) {
  std::map<std::string, ListTaskCount> out;
  std::string list;
  ListTaskCount count;
  soci::statement st =
      (sql.prepare << "SELECT list_id, COUNT(*),"
                      " COALESCE(SUM(CASE WHEN completed_at IS NULL THEN 0 ELSE 1 END), 0)"
                      " FROM tasks WHERE owner_id = :o AND list_id IS NOT NULL GROUP BY list_id",
       soci::into(list), soci::into(count.total), soci::into(count.completed), soci::use(owner_id));
  // Executes without fetching; each fetch then overwrites the same bound variables, which is why
  // every row is copied out inside the loop.
  st.execute();
  while (st.fetch()) out[list] = count;
  return out;
}

// The comparison is strict, so a task due exactly at the given instant is left out. A task with no
// due date is left out too, since comparing NULL is never true in SQL.
std::vector<OverdueTask> overdue_tasks(soci::session& sql, const std::string& owner_id,
                                       const std::string& before) {
  std::vector<OverdueTask> out;
  std::string id;
  NullableText list;
  soci::statement st =
      (sql.prepare << "SELECT id, list_id FROM tasks WHERE owner_id = :o AND completed_at IS NULL"
                      " AND due_at < :before",
       soci::into(id), soci::into(list.value, list.ind), soci::use(owner_id), soci::use(before));
  st.execute();
  while (st.fetch()) out.push_back({id, list.get()});
  return out;
}

// The samples are limited to the owner through the joined key result. The first day is inclusive,
// and days without a sample are simply absent, not filled in.
std::vector<ProgressDay> progress_days(soci::session& sql, const std::string& owner_id,
                                       const std::string& since) {
  std::vector<ProgressDay> out;
  ProgressDay row;
  soci::statement st =
      (sql.prepare << "SELECT d.key_result_id, d.day, d.progress FROM key_result_days d"
                      " JOIN key_results k ON k.id = d.key_result_id WHERE k.owner_id = :o"
                      " AND d.day >= :since ORDER BY d.key_result_id, d.day",
       soci::into(row.key_result_id), soci::into(row.day), soci::into(row.progress),
       soci::use(owner_id), soci::use(since));
  st.execute();
  while (st.fetch()) out.push_back(row);
  return out;
}

// The conflict target needs a unique key on key result and day. Saving 40 and later 55 for the
// same day leaves one row holding 55.
void save_progress_day(soci::session& sql, const ProgressDay& sample) {
  sql << "INSERT INTO key_result_days (key_result_id, day, progress) VALUES (:k, :d, :p)"
         " ON CONFLICT (key_result_id, day) DO UPDATE SET progress = excluded.progress",
      soci::use(sample.key_result_id), soci::use(sample.day), soci::use(sample.progress);
}

// The bound is exclusive, so the day passed in survives. That mirrors the inclusive start of
// progress_days: the same day given to both keeps exactly the samples that read returns.
void prune_progress_days(soci::session& sql, const std::string& owner_id,
                         const std::string& before) {
  sql << "DELETE FROM key_result_days WHERE day < :before AND key_result_id IN"
         " (SELECT id FROM key_results WHERE owner_id = :o)",
      soci::use(before), soci::use(owner_id);
}

std::vector<std::string> owners_with_key_results(soci::session& sql) {
  std::vector<std::string> out;
  std::string owner;
  soci::statement st =
      (sql.prepare << "SELECT DISTINCT owner_id FROM key_results ORDER BY owner_id",
       soci::into(owner));
  st.execute();
  while (st.fetch()) out.push_back(owner);
  return out;
}

}  // namespace tuvo::store
