/*
 * Builds the SQL that reads, filters, moves and deletes tasks, and maintains two side tables:
 * `task_labels`, rewritten from a task's `context_tags` on insert and update, and
 * `task_tombstones`, which remembers the ids of deleted tasks. Reads of whole tasks share one
 * column list and go through `read_tasks`, which tries the database-specific readers before the
 * portable one. Subtrees are found by recursive queries over `parent_task_id`, so tombstones have
 * to be written while the rows still exist. No function here opens a transaction; a caller that
 * needs several statements to succeed or fail together must bring its own.
 */
#include "store/tasks.hpp"

#include <nlohmann/json.hpp>

#include "records/descriptions.hpp"
#include "store/postgres/task_rows_postgres.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"
#include "store/sqlite/task_rows_sqlite.hpp"
#include "util/text.hpp"

namespace tuvo::store {

namespace {

// "SELECT <every column of the task record> FROM tasks t LEFT JOIN tasks p …", built once.
const std::string& select_columns() {
  // The LEFT JOIN keeps tasks without a parent, with NULL in the `p` columns. Both sides are
  // `tasks`, so conditions added later must say `t.`; a bare column name would be ambiguous.
  static const std::string text = "SELECT " + select_list(records::task_description(), "t") +
                                  " FROM tasks t LEFT JOIN tasks p ON p.id = t.parent_task_id";
  return text;
}

// The labels of a row, as stored for queries: each distinct label (by its lower-case key) once.
std::vector<std::pair<std::string, std::string>> label_rows(const std::string& tags_json) {
  std::vector<std::pair<std::string, std::string>> out;
  // With exceptions turned off, malformed JSON gives a discarded value, which is no array and so
  // yields no labels.
  const auto tags = nlohmann::json::parse(tags_json, nullptr, false);
  if (!tags.is_array()) return out;
  for (const auto& tag : tags) {
    if (!tag.is_string()) continue;
    const auto& label = tag.get_ref<const std::string&>();
    auto key = to_lower_ascii(label);
    bool seen = false;
    // The first spelling wins: ["Home", "home", 3, "Work"] gives Home and Work, the number having
    // been skipped above.
    for (const auto& [_, k] : out) seen = seen || k == key;
    if (!seen) out.emplace_back(label, std::move(key));
  }
  return out;
}

void write_labels(soci::session& sql, const TaskRow& row) {
  // Clearing first makes the rows match the current tags exactly: labels taken off the task
  // disappear, and a task with no tags ends with no rows.
  sql << "DELETE FROM task_labels WHERE task_id = :id", soci::use(row.id);
  for (const auto& [label, key] : label_rows(row.context_tags)) {
    sql << "INSERT INTO task_labels (task_id, owner_id, label, label_key)"
           " VALUES (:t, :o, :l, :k)",
        soci::use(row.id), soci::use(row.owner_id), soci::use(label), soci::use(key);
  }
}

}  // namespace

Query select_tasks(std::string_view prefix) {
  Query q;
  // `prefix` lands in front of the SELECT, where a WITH clause can stand.
  q << prefix << select_columns();
  return q;
}

std::vector<TaskRead> read_tasks(soci::session& sql, Query& query) {
  // An empty optional means the reader does not take this session, while an empty vector is a real
  // answer and ends the search. The same `query` goes on to the next reader, so one that declines
  // must leave it fit to run.
  if (auto rows = read_tasks_sqlite(sql, query)) return std::move(*rows);
  if (auto rows = read_tasks_postgres(sql, query)) return std::move(*rows);
  return read_tasks_portable(sql, query);
}

std::vector<TaskRead> read_tasks_portable(soci::session& sql, Query& query) {
  return read_rows(sql, records::task_description(), query);
}

std::optional<TaskRead> find_task(soci::session& sql, const std::string& owner_id,
                                  const std::string& id) {
  Query q = select_tasks();
  // Another owner's task gives the same empty answer as an id that does not exist.
  q << " WHERE t.id = " << q.text(id) << " AND t.owner_id = " << q.text(owner_id);
  auto rows = read_tasks(sql, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::vector<TaskRead> tasks_matching(soci::session& sql, const std::string& owner_id,
                                     const domain::FilterQuery& f,
                                     const std::optional<std::string>& list_id) {
  using Completion = domain::FilterQuery::Completion;
  Query q = select_tasks();
  q << " WHERE t.owner_id = " << q.text(owner_id);
  if (list_id) q << " AND t.list_id = " << q.text(*list_id);
  // Any other value of `completion` adds no condition, so open and completed tasks both match.
  if (f.completion == Completion::Open) q << " AND t.completed_at IS NULL";
  if (f.completion == Completion::Completed) q << " AND t.completed_at IS NOT NULL";
  if (f.requireDue) q << " AND t.due_at IS NOT NULL";
  // The range includes its start and excludes its end: from 1 May 00:00 to 2 May 00:00, a task due
  // at 2 May 00:00 is out. Either bound alone also drops tasks without a due date, because
  // comparing NULL is never true.
  if (f.dueFrom) q << " AND t.due_at >= " << q.text(domain::formatInstant(*f.dueFrom));
  if (f.dueBefore) q << " AND t.due_at < " << q.text(domain::formatInstant(*f.dueBefore));
  if (f.requireNextAction) q << " AND t.is_next_action = 1";
  // EXISTS keeps each task to a single row, which a join would not promise. The value is compared
  // with `label_key`, so it must already be in lower case.
  if (f.requireLabel) {
    q << " AND EXISTS (SELECT 1 FROM task_labels tl WHERE tl.task_id = t.id AND tl.label_key = "
      << q.text(*f.requireLabel) << ")";
  }
  if (f.visibleAt) {
    q << " AND (t.hide_until IS NULL OR t.hide_until <= "
      << q.text(domain::formatInstant(*f.visibleAt)) << ")";
  }
  // The trailing id settles ties, so tasks with equal sort values come back in the same order each
  // time.
  q << (f.newestCompletedFirst ? " ORDER BY t.completed_at DESC, t.id"
                               : " ORDER BY t.position, t.created_at, t.id");
  return read_tasks(sql, q);
}

std::vector<TaskRead> tasks_in_scope(soci::session& sql, const std::string& owner_id,
                                     const TaskScope& scope) {
  Query q = select_tasks();
  q << " WHERE t.owner_id = " << q.text(owner_id);
  // With `lists` unset every list is in scope, unfiled tasks included, and `unfiled_too` has no
  // effect. With it set, IN never matches a NULL `list_id`, hence the separate test.
  if (scope.lists) {
    if (scope.unfiled_too) {
      q << " AND (t.list_id IS NULL OR t.list_id IN " << q.in_list(*scope.lists) << ")";
    } else {
      q << " AND t.list_id IN " << q.in_list(*scope.lists);
    }
  }
  if (scope.open_only) q << " AND t.completed_at IS NULL";
  // Unlike the filter's instant, `visible_at` is passed on as it stands, so it must already be in
  // the form used for `hide_until`.
  if (scope.visible_at) {
    q << " AND (t.hide_until IS NULL OR t.hide_until <= " << q.text(*scope.visible_at) << ")";
  }
  // Without `list_order` the rows come in no promised order.
  if (scope.list_order) q << " ORDER BY t.position, t.created_at, t.id";
  return read_tasks(sql, q);
}

std::vector<TaskRead> tasks_with_status(soci::session& sql, const std::string& owner_id,
                                        const std::string& status_id) {
  Query q = select_tasks();
  q << " WHERE t.owner_id = " << q.text(owner_id) << " AND t.status_id = " << q.text(status_id);
  return read_tasks(sql, q);
}

std::vector<TaskRead> read_subtree(soci::session& sql, const std::string& owner_id,
                                   const std::string& id) {
  Query q;
  const auto root = q.text(id);
  const auto owner = q.text(owner_id);
  // UNION, unlike UNION ALL, drops ids already found, so the recursion ends even if parent links
  // form a loop. The owner is checked at the root only, and descendants follow by their parent
  // link. An unknown root gives an empty result.
  q << "WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = " << root
    << " AND owner_id = " << owner
    << " UNION SELECT c.id FROM tasks c JOIN sub ON c.parent_task_id = sub.id) " << select_columns()
    << " WHERE t.id IN (SELECT id FROM sub)";
  return read_tasks(sql, q);
}

std::optional<std::string> task_owner(soci::session& sql, const std::string& id) {
  std::string owner;
  soci::indicator ind = soci::i_null;
  // Tombstones are searched too, so the id of a deleted task still has an owner. The `use`
  // elements bind by position, which is why the id is given twice under two names.
  sql << "SELECT owner_id FROM tasks WHERE id = :id UNION ALL"
         " SELECT owner_id FROM task_tombstones WHERE id = :id2",
      soci::into(owner, ind), soci::use(id), soci::use(id);
  if (!sql.got_data() || ind != soci::i_ok) return std::nullopt;
  return owner;
}

bool is_tombstoned(soci::session& sql, const std::string& owner_id, const std::string& id) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM task_tombstones WHERE id = :id AND owner_id = :o", soci::into(count),
      soci::use(id), soci::use(owner_id);
  return count > 0;
}

namespace {

// Reads and writes go through the task record's description; a TaskRead carries the row.
TaskRead as_read(const TaskRow& row) {
  TaskRead read;
  read.task = row;
  return read;
}

}  // namespace

void insert_task(soci::session& sql, const TaskRow& r) {
  // The task row goes in first, so the labels name a task that already exists.
  insert_row(sql, records::task_description(), "tasks", as_read(r));
  write_labels(sql, r);
}

void update_task(soci::session& sql, const TaskRow& r) {
  update_row(sql, records::task_description(), "tasks", as_read(r));
  write_labels(sql, r);
}

std::vector<std::string> task_subtree_ids(soci::session& sql, const std::string& owner_id,
                                          const std::string& id) {
  std::vector<std::string> out;
  std::string child;
  soci::statement st =
      (sql.prepare << "WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = :id"
                      " AND owner_id = :o UNION SELECT t.id FROM tasks t JOIN sub ON"
                      " t.parent_task_id = sub.id) SELECT id FROM sub",
       soci::into(child), soci::use(id), soci::use(owner_id));
  // `execute()` without an argument fetches nothing, so this loop sees the first row as well,
  // unlike the do-while loops that follow `run`. The root's own id is among the results.
  st.execute();
  while (st.fetch()) out.push_back(child);
  return out;
}

void delete_task_subtree(soci::session& sql, const std::string& owner_id, const std::string& id,
                         const std::string& now) {
  // Must run before the DELETE, because the walk needs the rows the cascade will remove. `WHERE
  // true` is there for SQLite, whose parser could otherwise take ON CONFLICT for a join's ON. An
  // id with an earlier tombstone keeps its first `deleted_at`.
  sql << "INSERT INTO task_tombstones (id, owner_id, deleted_at)"
         " WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = :id AND owner_id = :o"
         " UNION SELECT t.id FROM tasks t JOIN sub ON t.parent_task_id = sub.id)"
         " SELECT id, :o2, :now FROM sub WHERE true ON CONFLICT (id) DO NOTHING",
      soci::use(id), soci::use(owner_id), soci::use(owner_id), soci::use(now);
  // Descendants go by the parent's ON DELETE CASCADE.
  sql << "DELETE FROM tasks WHERE id = :id AND owner_id = :o", soci::use(id), soci::use(owner_id);
}

void tombstone_tasks_of_lists(soci::session& sql, const std::string& owner_id,
                              const std::string& list_id, const std::string& now) {
  // Collects the list and those nested in it, then their tasks, then all subtasks wherever these
  // are filed. If list L holds list M, and a task in M has a subtask filed elsewhere, both tasks
  // get tombstones. Nothing is deleted here, so call it while the lists and tasks are still in
  // place.
  sql << "INSERT INTO task_tombstones (id, owner_id, deleted_at)"
         " WITH RECURSIVE scope(id) AS (SELECT id FROM lists WHERE id = :list AND owner_id = :o"
         " UNION SELECT l.id FROM lists l JOIN scope ON l.parent_id = scope.id),"
         " sub(id) AS (SELECT t.id FROM tasks t WHERE t.list_id IN (SELECT id FROM scope)"
         " UNION SELECT t.id FROM tasks t JOIN sub ON t.parent_task_id = sub.id)"
         " SELECT id, :o2, :now FROM sub WHERE true ON CONFLICT (id) DO NOTHING",
      soci::use(list_id), soci::use(owner_id), soci::use(owner_id), soci::use(now);
}

namespace {

// Decides which tasks share one run of positions. Under a parent, `list_id` is ignored and all its
// subtasks count together; at the top level each list has its own run, as do the unfiled tasks.
// NULL needs IS NULL, since `= NULL` matches nothing. The columns are bare, so this suits a query
// on `tasks` alone, not one from `select_tasks`.
void sibling_condition(Query& q, const std::string& owner_id,
                       const std::optional<std::string>& parent_task_id,
                       const std::optional<std::string>& list_id) {
  q << " WHERE owner_id = " << q.text(owner_id);
  if (parent_task_id) {
    q << " AND parent_task_id = " << q.text(*parent_task_id);
  } else {
    q << " AND parent_task_id IS NULL";
    if (list_id) {
      q << " AND list_id = " << q.text(*list_id);
    } else {
      q << " AND list_id IS NULL";
    }
  }
}

}  // namespace

std::optional<double> max_sibling_position(soci::session& sql, const std::string& owner_id,
                                           const std::optional<std::string>& parent_task_id,
                                           const std::optional<std::string>& list_id) {
  Query q;
  q << "SELECT MAX(position) FROM tasks";
  sibling_condition(q, owner_id, parent_task_id, list_id);
  double max = 0;
  soci::indicator ind = soci::i_null;
  soci::statement st(sql);
  st.exchange(soci::into(max, ind));
  run(st, q);
  // No siblings makes MAX return NULL, which is kept apart from a highest position of 0.
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

std::vector<std::string> sibling_ids(soci::session& sql, const std::string& owner_id,
                                     const std::optional<std::string>& parent_task_id,
                                     const std::optional<std::string>& list_id) {
  Query q;
  q << "SELECT id FROM tasks";
  sibling_condition(q, owner_id, parent_task_id, list_id);
  // Tasks with equal positions fall back on creation time and then id, the same tie-break as the
  // list reads.
  q << " ORDER BY position, created_at, id";
  std::vector<std::string> out;
  std::string id;
  soci::statement st(sql);
  st.exchange(soci::into(id));
  if (run(st, q)) {
    do {
      out.push_back(id);
    } while (st.fetch());
  }
  return out;
}

void set_task_position(soci::session& sql, const std::string& id, double position) {
  // `updated_at` stays as it was, so reordering does not make a task look recently changed.
  sql << "UPDATE tasks SET position = :p WHERE id = :id", soci::use(position), soci::use(id);
}

void move_subtree_list(soci::session& sql, const std::string& owner_id, const std::string& id,
                       const std::optional<std::string>& from_list,
                       const std::optional<std::string>& to_list, const std::string& now) {
  Query q;
  q << "UPDATE tasks SET list_id = ";
  // An absent target is written as the literal NULL, which leaves the tasks unfiled.
  q << (to_list ? q.text(*to_list) : std::string("NULL"));
  q << ", updated_at = " << q.text(now) << " WHERE owner_id = " << q.text(owner_id);
  q << " AND id IN (WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = " << q.text(id)
    << " UNION SELECT c.id FROM tasks c JOIN sub ON c.parent_task_id = sub.id) SELECT id FROM sub)";
  // Only tasks still filed in `from_list` move. With A in X, its subtask B in Y and B's subtask C
  // in X, moving A from X to Z takes A and C and leaves B, because the walk passes through B
  // whatever its list.
  q << " AND " << (from_list ? "list_id = " + q.text(*from_list) : std::string("list_id IS NULL"));
  soci::statement st(sql);
  run(st, q);
}

std::vector<LabelRow> labels_in_use(soci::session& sql, const std::string& owner_id) {
  const auto& record = records::label_description();
  static const std::string columns = select_list(record, "l");
  Query q;
  // UNION ALL keeps the task and note rows apart until the outer GROUP BY merges them by key, so
  // "Home" on a task and "home" on a note become one label. The two flags still tell which side
  // each row came from.
  q << "SELECT " << columns
    << " FROM (SELECT label, label_key, 1 AS on_task, 0 AS on_note FROM task_labels"
       " WHERE owner_id = "
    << q.text(owner_id)
    << " UNION ALL SELECT label, label_key, 0 AS on_task, 1 AS on_note FROM note_labels"
       " WHERE owner_id = "
    << q.text(owner_id) << ") l GROUP BY l.label_key ORDER BY l.label_key";
  return read_rows(sql, record, q);
}

std::vector<TaskRead> open_tasks_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q = select_tasks();
  // Deferred tasks are included, as `hide_until` is not tested here.
  q << " WHERE t.owner_id = " << q.text(owner_id)
    << " AND t.completed_at IS NULL ORDER BY t.position, t.created_at, t.id";
  return read_tasks(sql, q);
}

}  // namespace tuvo::store
