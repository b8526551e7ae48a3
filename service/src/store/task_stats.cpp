/*
 * Leaves the counting to the database: each aggregate read folds the owner's tasks into sums with
 * CASE expressions, and two further reads return the candidate tasks and the completions. Instants
 * enter the SQL in the form `domain::formatInstant` writes and come back through
 * `domain::parseInstant`. The reads bind their outputs to a statement and pass it to `run` with
 * the finished query.
 */
#include "store/task_stats.hpp"

#include "store/query.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

std::optional<domain::Instant> instant_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

// Later of two optional instants.
std::optional<domain::Instant> latest(std::optional<domain::Instant> a,
                                      std::optional<domain::Instant> b) {
  // Empty only when both are; a single present instant wins without a comparison.
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? b : a;
}

}  // namespace

TaskStatsByList task_stats_by_list(soci::session& sql, const std::string& owner_id,
                                   domain::Instant now) {
  Query q;
  // Deferred tasks are in the total but not in the open count, so the figures need not add up: of
  // 5 tasks, 2 completed and 1 hidden until tomorrow, the row reads 5, 2 and 2.
  q << "SELECT list_id, COUNT(*),"
       " COALESCE(SUM(CASE WHEN completed_at IS NOT NULL THEN 1 ELSE 0 END), 0),"
       " COALESCE(SUM(CASE WHEN completed_at IS NULL AND (hide_until IS NULL OR hide_until <= "
    << q.text(domain::formatInstant(now))
    << ") THEN 1 ELSE 0 END), 0),"
       " MAX(updated_at), MAX(completed_at) FROM tasks WHERE owner_id = "
    << q.text(owner_id) << " GROUP BY list_id";
  NullableText list;
  long long total = 0;
  long long completed = 0;
  long long open = 0;
  NullableText last_update;
  NullableText last_completion;
  soci::statement st(sql);
  st.exchange(soci::into(list.value, list.ind));
  st.exchange(soci::into(total));
  st.exchange(soci::into(completed));
  st.exchange(soci::into(open));
  st.exchange(soci::into(last_update.value, last_update.ind));
  st.exchange(soci::into(last_completion.value, last_completion.ind));
  TaskStatsByList out;
  // `run` has already fetched the first row when it answers true, hence the do-while; a plain
  // `while (st.fetch())` would lose that row.
  if (!run(st, q)) return out;
  do {
    const domain::ListTaskStats stats{
        total, completed, open,
        latest(instant_of(last_update.get()), instant_of(last_completion.get()))};
    // GROUP BY puts all NULL list ids into one group, so `unfiled` is set at most once.
    if (const auto id = list.get()) {
      out.by_list[*id] = stats;
    } else {
      out.unfiled = stats;
    }
  } while (st.fetch());
  return out;
}

std::vector<TaskRead> bucket_candidates(soci::session& sql, const std::string& owner_id,
                                        const domain::DashboardBuckets& buckets,
                                        domain::Instant now) {
  // Today's upper bound covers overdue tasks too; flagged tasks count whatever their due date.
  const domain::Instant due_before = buckets.today.dueBefore.value_or(now);
  Query q = select_tasks();
  q << " WHERE t.owner_id = " << q.text(owner_id)
    << " AND t.completed_at IS NULL AND (t.hide_until IS NULL OR t.hide_until <= "
    << q.text(domain::formatInstant(now)) << ") AND ((t.due_at IS NOT NULL AND t.due_at < "
    << q.text(domain::formatInstant(due_before))
    << ") OR t.is_next_action = 1) ORDER BY t.due_at, t.position, t.created_at, t.id";
  return read_tasks(sql, q);
}

std::vector<Completion> completions_since(soci::session& sql, const std::string& owner_id,
                                          domain::Instant since) {
  Query q;
  q << "SELECT list_id, completed_at FROM tasks WHERE owner_id = " << q.text(owner_id)
    << " AND completed_at >= " << q.text(domain::formatInstant(since));
  NullableText list;
  // Needs no indicator: a NULL `completed_at` fails the `>=` test and never reaches this variable.
  std::string completed_at;
  soci::statement st(sql);
  st.exchange(soci::into(list.value, list.ind));
  st.exchange(soci::into(completed_at));
  std::vector<Completion> out;
  if (!run(st, q)) return out;
  do {
    // A stored time that does not parse is left out of the result.
    if (const auto at = domain::parseInstant(completed_at)) out.push_back({list.get(), *at});
  } while (st.fetch());
  return out;
}

domain::ProjectCounts project_counts(soci::session& sql, const std::string& owner_id,
                                     const std::vector<std::string>& list_ids,
                                     domain::Instant today_start, domain::Instant now) {
  const auto week = std::chrono::days{7};
  Query q;
  // With `now` at noon on 15 March, `last7` is noon on 8 March and `prev7` noon on 1 March. A
  // completion exactly at `last7` counts in the recent week only, since the earlier one ends
  // before it.
  const auto last7 = q.text(domain::formatInstant(now - week));
  const auto prev7 = q.text(domain::formatInstant(now - 2 * week));
  // Without GROUP BY one row comes back even when no task matches. SUM is NULL then, and COALESCE
  // turns it into the 0 that the plain counters can take. A task without a due date is not
  // overdue, as its comparison yields NULL and falls to ELSE.
  q << "SELECT COUNT(*),"
       " COALESCE(SUM(CASE WHEN completed_at IS NOT NULL THEN 1 ELSE 0 END), 0),"
       " COALESCE(SUM(CASE WHEN completed_at IS NULL AND due_at < "
    << q.text(domain::formatInstant(today_start))
    << " THEN 1 ELSE 0 END), 0),"
       " COALESCE(SUM(CASE WHEN completed_at >= "
    << last7 << " THEN 1 ELSE 0 END), 0),"
    << " COALESCE(SUM(CASE WHEN completed_at >= " << prev7 << " AND completed_at < " << last7
    << " THEN 1 ELSE 0 END), 0) FROM tasks WHERE owner_id = " << q.text(owner_id)
    << " AND list_id IN " << q.in_list(list_ids);
  domain::ProjectCounts counts;
  soci::statement st(sql);
  st.exchange(soci::into(counts.totalTasks));
  st.exchange(soci::into(counts.completedTasks));
  st.exchange(soci::into(counts.overdueTasks));
  st.exchange(soci::into(counts.completedLast7));
  st.exchange(soci::into(counts.completedPrev7));
  run(st, q);
  return counts;
}

}  // namespace tuvo::store
