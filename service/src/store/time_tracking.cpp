/*
 * Reads of whole entries start from one shared SELECT and add their own condition, and the same
 * record description supplies both the column list and the mapping of rows back to structs, so the
 * two stay in step. The focus timer follows a read, change, write back cycle: the caller passes on
 * the session and version it read, and the affected row count tells whether that state was still
 * current. Totals, per-task sums and spans bind their few columns by hand instead.
 */
#include "store/time_tracking.hpp"

#include "records/descriptions.hpp"
#include "store/database.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// "SELECT <entry columns> FROM time_entries e JOIN tasks t ON t.id = e.task_id", built once.
Query select_entries() {
  // The inner join means an entry is returned only while its task row exists. Conditions appended
  // later must use the aliases `e` and `t`.
  static const std::string text = "SELECT " + select_list(records::time_entry_description(), "e") +
                                  " FROM time_entries e JOIN tasks t ON t.id = e.task_id";
  Query q;
  q << text;
  return q;
}

// Takes the rows by value so that the front one can be moved out rather than copied.
std::optional<TimeEntryRow> first(std::vector<TimeEntryRow> rows) {
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace

std::optional<FocusTimerRow> find_focus_timer(soci::session& sql, const std::string& user_id) {
  static const std::string text =
      "SELECT " + select_list(records::active_timer_description(), "f") + " FROM focus_timers f";
  Query q;
  q << text << " WHERE f.user_id = " << q.text(user_id);
  auto rows = read_rows(sql, records::active_timer_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// A user who already has a row hits the conflict clause, which changes nothing, so the affected
// count is 0 and the answer is false. The version is stored as the caller set it, and
// `accumulated_seconds` is not written.
bool insert_focus_timer(soci::session& sql, const FocusTimerRow& r) {
  soci::statement st =
      (sql.prepare << "INSERT INTO focus_timers (user_id, session_id, task_id, task_title, state,"
                      " segment_started_at, spans, version, updated_at) VALUES (:u, :s, :t,"
                      " :title, :state, :seg, :spans, :v, :now) ON CONFLICT (user_id) DO NOTHING",
       soci::use(r.user_id), soci::use(r.session_id), soci::use(r.task_id), soci::use(r.task_title),
       soci::use(r.state), soci::use(r.segment_started_at), soci::use(r.spans),
       soci::use(r.version), soci::use(r.updated_at));
  st.execute(true);
  return affected_rows(st) == 1;
}

// With version 3 in `r`, the row becomes 4 only if it still holds 3; a second writer also holding
// 3 then matches no row and gets false. `r` itself keeps the old version, so it must be read again
// or advanced before another update.
bool update_focus_timer(soci::session& sql, const FocusTimerRow& r, const std::string& now) {
  // A named local because SOCI binds by reference, and the value has to live until the statement
  // runs.
  const long long next = r.version + 1;
  soci::statement st =
      (sql.prepare << "UPDATE focus_timers SET state = :state, segment_started_at = :seg,"
                      " spans = :spans, version = :next, updated_at = :now WHERE user_id = :u"
                      " AND session_id = :s AND version = :v",
       soci::use(r.state), soci::use(r.segment_started_at), soci::use(r.spans), soci::use(next),
       soci::use(now), soci::use(r.user_id), soci::use(r.session_id), soci::use(r.version));
  st.execute(true);
  return affected_rows(st) == 1;
}

// Matching the session as well as the version keeps a late request for an earlier session from
// deleting a new one that happens to have the same version number.
bool delete_focus_timer(soci::session& sql, const std::string& user_id,
                        const std::string& session_id, long long version) {
  soci::statement st = (sql.prepare << "DELETE FROM focus_timers WHERE user_id = :u"
                                       " AND session_id = :s AND version = :v",
                        soci::use(user_id), soci::use(session_id), soci::use(version));
  st.execute(true);
  return affected_rows(st) == 1;
}

void insert_time_entry(soci::session& sql, const TimeEntryRow& row) {
  insert_row(sql, records::time_entry_description(), "time_entries", row);
}

std::optional<TimeEntryRow> find_time_entry(soci::session& sql, const std::string& owner_id,
                                            const std::string& id) {
  Query q = select_entries();
  // The owner is part of the condition, so another user's entry looks the same as one that does
  // not exist.
  q << " WHERE e.id = " << q.text(id) << " AND e.owner_id = " << q.text(owner_id);
  return first(read_rows(sql, records::time_entry_description(), q));
}

bool delete_time_entry(soci::session& sql, const std::string& owner_id, const std::string& id) {
  soci::statement st = (sql.prepare << "DELETE FROM time_entries WHERE id = :id AND owner_id = :o",
                        soci::use(id), soci::use(owner_id));
  st.execute(true);
  return affected_rows(st) == 1;
}

std::optional<TimeEntryRow> latest_timer_entry_since(soci::session& sql,
                                                     const std::string& owner_id,
                                                     const std::string& since) {
  Query q = select_entries();
  q << " WHERE e.owner_id = " << q.text(owner_id) << " AND e.source = " << q.text(kTimerSource)
    << " AND e.recorded_at >= " << q.text(since)
    << " ORDER BY e.recorded_at DESC, e.id DESC LIMIT 1";
  return first(read_rows(sql, records::time_entry_description(), q));
}

std::vector<TimeEntryRow> task_time_entries(soci::session& sql, const std::string& owner_id,
                                            const std::string& task_id, std::size_t limit) {
  Query q = select_entries();
  q << " WHERE e.owner_id = " << q.text(owner_id) << " AND e.task_id = " << q.text(task_id)
    << " ORDER BY e.started_at DESC, e.id DESC LIMIT " << q.integer((long long)limit);
  return read_rows(sql, records::time_entry_description(), q);
}

long long task_tracked_seconds(soci::session& sql, const std::string& owner_id,
                               const std::string& task_id) {
  long long seconds = 0;
  // SUM over no rows is NULL, which could not be read into a plain integer; COALESCE turns it into
  // 0 for a task without entries. No limit applies here, so the total can exceed the sum of a page
  // from `task_time_entries`.
  sql << "SELECT COALESCE(SUM(seconds), 0) FROM time_entries WHERE owner_id = :o"
         " AND task_id = :t",
      soci::into(seconds), soci::use(owner_id), soci::use(task_id);
  return seconds;
}

std::vector<TimeEntryRow> recent_time_entries(soci::session& sql, const std::string& owner_id,
                                              std::size_t limit) {
  Query q = select_entries();
  q << " WHERE e.owner_id = " << q.text(owner_id) << " ORDER BY e.started_at DESC, e.id DESC LIMIT "
    << q.integer((long long)limit);
  return read_rows(sql, records::time_entry_description(), q);
}

// Starts from the entries, so a task without tracked time does not appear. The task columns in
// GROUP BY do not split a task, since they have one value per task id; they are listed because
// they are selected outside an aggregate.
std::vector<TrackedTask> tracked_tasks(soci::session& sql, const std::string& owner_id) {
  Query q;
  q << "SELECT e.task_id, t.title, t.effort,"
       " CASE WHEN t.completed_at IS NULL THEN 0 ELSE 1 END, SUM(e.seconds), COUNT(*)"
       " FROM time_entries e JOIN tasks t ON t.id = e.task_id WHERE e.owner_id = "
    << q.text(owner_id)
    << " GROUP BY e.task_id, t.title, t.effort, t.completed_at ORDER BY e.task_id";
  TrackedTask row;
  long long effort = 0;
  soci::indicator effort_ind = soci::i_null;
  int completed = 0;
  soci::statement st(sql);
  // Columns are bound by position, so these calls must keep the order of the SELECT list and come
  // before the statement runs.
  st.exchange(soci::into(row.task_id));
  st.exchange(soci::into(row.title));
  // The effort can be NULL, and the indicator is what tells that apart from a real 0.
  st.exchange(soci::into(effort, effort_ind));
  st.exchange(soci::into(completed));
  st.exchange(soci::into(row.seconds));
  st.exchange(soci::into(row.entries));
  std::vector<TrackedTask> out;
  if (!run(st, q)) return out;
  // A successful `run` has already filled the first row, hence the body before the first `fetch`.
  // The same variables are refilled for each row, so `push_back` has to copy.
  do {
    row.effort = effort_ind == soci::i_ok ? std::optional<long long>(effort) : std::nullopt;
    row.completed = completed != 0;
    out.push_back(row);
  } while (st.fetch());
  return out;
}

// Both comparisons are strict, so touching ends do not overlap. For 10:00 to 11:00, an entry from
// 09:50 to 10:05 is included, while one ending at 10:00 or starting at 11:00 is not. The spans
// come back whole, not cut to the range, and in no fixed order.
std::vector<std::string> time_spans_between(soci::session& sql, const std::string& owner_id,
                                            const std::string& from, const std::string& to) {
  std::vector<std::string> out;
  std::string spans;
  soci::statement st =
      (sql.prepare << "SELECT spans FROM time_entries WHERE owner_id = :o AND started_at < :to"
                      " AND ended_at > :from",
       soci::into(spans), soci::use(owner_id), soci::use(to), soci::use(from));
  // Executed without fetching, so the loop's first `fetch` delivers the first row; `execute(true)`
  // would consume it before the loop.
  st.execute();
  while (st.fetch()) out.push_back(spans);
  return out;
}

}  // namespace tuvo::store
