/*
 * Reads and writes tasks together with two tables kept beside them: labels, rebuilt from each
 * row's tag text, and tombstones, which keep the ids of deleted tasks. Reads build a Query around
 * one shared column list, and read_tasks runs it through the SQLite reader or, when that gives no
 * result, through SOCI. Writes take a whole TaskRow, store it, then replace its labels. Deletion
 * records tombstones first, because the subtree can only be found while its rows still exist.
 * Subtrees are walked with recursive SQL over parent_task_id, starting from one task or from a
 * tree of lists.
 */
#include "store/tasks.hpp"

#include <nlohmann/json.hpp>

#include "store/sql_values.hpp"
#include "store/sqlite/task_rows_sqlite.hpp"
#include "util/text.hpp"

namespace tuvo::store {

namespace {

// The column order is a contract with RowBuffers::bind, which attaches its targets by position: a
// column added, dropped or moved here needs the same change there. The LEFT JOIN keeps top-level
// tasks, whose parent_list_id then comes back NULL. Conditions appended later must qualify names
// with t., since p has the same columns.
constexpr const char* kColumns =
    "SELECT t.id, t.owner_id, t.list_id, t.parent_task_id, t.title, t.description, t.status_id,"
    " t.priority, t.position, t.due_at, t.start_at, t.completed_at, t.hide_until, t.remind_at,"
    " t.context_tags, t.effort, t.is_next_action, t.recurrence, t.task_type, t.best_time,"
    " t.assignee_id, t.created_at, t.updated_at, t.recurrence_origin, t.next_occurrence_id,"
    " t.status_before_completion,"
    " (SELECT COUNT(*) FROM tasks c WHERE c.parent_task_id = t.id) AS subtask_count,"
    " p.list_id AS parent_list_id"
    " FROM tasks t LEFT JOIN tasks p ON p.id = t.parent_task_id";

// One fetched row's buffers, bound once to a statement.
struct RowBuffers {
  // These have no indicator, and SOCI throws when a NULL is fetched into such a target, so a
  // column that may be NULL belongs in the NullableText group.
  std::string id, owner_id, title, description, context_tags, created_at, updated_at;
  NullableText list_id, parent_task_id, status_id, due_at, start_at, completed_at, hide_until,
      remind_at, recurrence, task_type, best_time, assignee_id, recurrence_origin,
      next_occurrence_id, status_before_completion, parent_list_id;
  int priority = 0, is_next_action = 0, subtask_count = 0;
  double position = 0;
  long long effort = 0;
  // Tells a stored effort of 0 from no effort at all, which the number alone cannot do.
  soci::indicator effort_ind = soci::i_null;

  // SOCI keeps references to these members, so the object must stay in place and outlive the
  // statement. The calls follow kColumns one for one. Swapping two of the same type, such as
  // due_at and start_at, would still compile and run but exchange their values in every row read.
  void bind(soci::statement& st) {
    using soci::into;
    st.exchange(into(id));
    st.exchange(into(owner_id));
    st.exchange(into(list_id.value, list_id.ind));
    st.exchange(into(parent_task_id.value, parent_task_id.ind));
    st.exchange(into(title));
    st.exchange(into(description));
    st.exchange(into(status_id.value, status_id.ind));
    st.exchange(into(priority));
    st.exchange(into(position));
    st.exchange(into(due_at.value, due_at.ind));
    st.exchange(into(start_at.value, start_at.ind));
    st.exchange(into(completed_at.value, completed_at.ind));
    st.exchange(into(hide_until.value, hide_until.ind));
    st.exchange(into(remind_at.value, remind_at.ind));
    st.exchange(into(context_tags));
    st.exchange(into(effort, effort_ind));
    st.exchange(into(is_next_action));
    st.exchange(into(recurrence.value, recurrence.ind));
    st.exchange(into(task_type.value, task_type.ind));
    st.exchange(into(best_time.value, best_time.ind));
    st.exchange(into(assignee_id.value, assignee_id.ind));
    st.exchange(into(created_at));
    st.exchange(into(updated_at));
    st.exchange(into(recurrence_origin.value, recurrence_origin.ind));
    st.exchange(into(next_occurrence_id.value, next_occurrence_id.ind));
    st.exchange(into(status_before_completion.value, status_before_completion.ind));
    st.exchange(into(subtask_count));
    st.exchange(into(parent_list_id.value, parent_list_id.ind));
  }

  // Moves the long texts out; the next fetch writes the buffers again.
  TaskRead take() {
    // Call this once per fetched row: the moved strings are left unspecified until the next fetch
    // fills them again.
    TaskRead out;
    TaskRow& t = out.task;
    t.id = std::move(id);
    t.owner_id = std::move(owner_id);
    t.list_id = list_id.get();
    t.parent_task_id = parent_task_id.get();
    t.title = std::move(title);
    t.description = std::move(description);
    t.status_id = status_id.get();
    t.priority = priority;
    t.position = position;
    t.due_at = due_at.get();
    t.start_at = start_at.get();
    t.completed_at = completed_at.get();
    t.hide_until = hide_until.get();
    t.remind_at = remind_at.get();
    t.context_tags = std::move(context_tags);
    // On NULL the optional stays empty; the number in the buffer then has no meaning, and may be
    // left from an earlier row.
    if (effort_ind == soci::i_ok) t.effort = effort;
    t.is_next_action = is_next_action != 0;
    t.recurrence = recurrence.get();
    t.task_type = task_type.get();
    t.best_time = best_time.get();
    t.assignee_id = assignee_id.get();
    t.created_at = std::move(created_at);
    t.updated_at = std::move(updated_at);
    t.recurrence_origin = recurrence_origin.get();
    t.next_occurrence_id = next_occurrence_id.get();
    t.status_before_completion = status_before_completion.get();
    out.subtask_count = subtask_count;
    out.parent_list_id = parent_list_id.get();
    return out;
  }
};

// The labels of a row, as stored for queries: each distinct label (by its lower-case key) once.
std::vector<std::pair<std::string, std::string>> label_rows(const std::string& tags_json) {
  // The first spelling of a label wins, and order is kept. For example ["Home","home",5,"Work"]
  // gives ("Home","home") and ("Work","work"): the second entry repeats the key "home", and 5 is
  // not a string.
  std::vector<std::pair<std::string, std::string>> out;
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an array, so
  // bad tag text yields no labels instead of an error.
  const auto tags = nlohmann::json::parse(tags_json, nullptr, false);
  if (!tags.is_array()) return out;
  for (const auto& tag : tags) {
    if (!tag.is_string()) continue;
    const auto& label = tag.get_ref<const std::string&>();
    auto key = to_lower_ascii(label);
    bool seen = false;
    // A linear scan over the labels kept so far, which keeps the output in input order without a
    // second container; its cost grows with the square of the number of distinct labels.
    for (const auto& [_, k] : out) seen = seen || k == key;
    if (!seen) out.emplace_back(label, std::move(key));
  }
  return out;
}

// Makes task_labels match the row's context_tags by deleting the task's labels and inserting the
// current set. Without the delete, labels removed from the tags would stay behind and still be
// counted by labels_in_use. Empty or unreadable tags leave the task with no labels.
void write_labels(soci::session& sql, const TaskRow& row) {
  sql << "DELETE FROM task_labels WHERE task_id = :id", soci::use(row.id);
  for (const auto& [label, key] : label_rows(row.context_tags)) {
    sql << "INSERT INTO task_labels (task_id, owner_id, label, label_key)"
           " VALUES (:t, :o, :l, :k)",
        soci::use(row.id), soci::use(row.owner_id), soci::use(label), soci::use(key);
  }
}

// Binds every column of `row` except id, in the order the INSERT and UPDATE below list them.
struct RowParams {
  // Turns optionals and the bool into value and indicator pairs that SOCI can bind. The statements
  // refer to these members, so the object has to live until the statement has run; insert_task and
  // update_task keep it as a local. The 0 given for a missing effort is only a filler, since the
  // i_null indicator makes the column NULL.
  explicit RowParams(const TaskRow& r)
      : list_id(r.list_id),
        parent_task_id(r.parent_task_id),
        status_id(r.status_id),
        due_at(r.due_at),
        start_at(r.start_at),
        completed_at(r.completed_at),
        hide_until(r.hide_until),
        remind_at(r.remind_at),
        recurrence(r.recurrence),
        task_type(r.task_type),
        best_time(r.best_time),
        assignee_id(r.assignee_id),
        recurrence_origin(r.recurrence_origin),
        next_occurrence_id(r.next_occurrence_id),
        status_before_completion(r.status_before_completion),
        effort(r.effort.value_or(0)),
        effort_ind(r.effort ? soci::i_ok : soci::i_null),
        is_next_action(r.is_next_action ? 1 : 0) {}
  NullableParam list_id, parent_task_id, status_id, due_at, start_at, completed_at, hide_until,
      remind_at, recurrence, task_type, best_time, assignee_id, recurrence_origin,
      next_occurrence_id, status_before_completion;
  long long effort;
  soci::indicator effort_ind;
  int is_next_action;
};

}  // namespace

// The prefix is joined directly to "SELECT", so a non-empty one must end in a space. A WITH clause
// that needs values of its own has to take them from the same Query, which is why read_subtree
// builds its text itself instead of passing a prefix.
Query select_tasks(std::string_view prefix) {
  Query q;
  q << prefix << kColumns;
  return q;
}

std::vector<TaskRead> read_tasks(soci::session& sql, Query& query) {
  // This tests whether there is a result, not whether it has rows: an empty vector is a valid
  // answer and is returned, while an empty optional sends the query on to SOCI.
  if (auto rows = read_tasks_sqlite(sql, query)) return std::move(*rows);
  return read_tasks_portable(sql, query);
}

std::vector<TaskRead> read_tasks_portable(soci::session& sql, Query& query) {
  std::vector<TaskRead> out;
  // Declared before the statement so that it is destroyed after it; the statement holds references
  // into these buffers.
  RowBuffers buffers;
  soci::statement st(sql);
  buffers.bind(st);
  // When run() returns true the first row is already in the buffers, so it must be taken before
  // the next fetch. A plain while (st.fetch()) would lose that row.
  if (run(st, query)) {
    do {
      out.push_back(buffers.take());
    } while (st.fetch());
  }
  return out;
}

// Another owner's task gives the same empty result as an id that does not exist; task_owner can
// tell the two apart.
std::optional<TaskRead> find_task(soci::session& sql, const std::string& owner_id,
                                  const std::string& id) {
  Query q = select_tasks();
  q << " WHERE t.id = " << q.text(id) << " AND t.owner_id = " << q.text(owner_id);
  auto rows = read_tasks(sql, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// The owner is tested at the root, so another account's id gives an empty result; descendants are
// then reached by parent link. UNION drops ids already found, so the recursion ends even if parent
// links form a loop. There is no ORDER BY, so callers must not rely on the order of the rows.
std::vector<TaskRead> read_subtree(soci::session& sql, const std::string& owner_id,
                                   const std::string& id) {
  Query q;
  const auto root = q.text(id);
  const auto owner = q.text(owner_id);
  q << "WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = " << root
    << " AND owner_id = " << owner
    << " UNION SELECT c.id FROM tasks c JOIN sub ON c.parent_task_id = sub.id) " << kColumns
    << " WHERE t.id IN (SELECT id FROM sub)";
  return read_tasks(sql, q);
}

std::optional<std::string> task_owner(soci::session& sql, const std::string& id) {
  std::string owner;
  soci::indicator ind = soci::i_null;
  // The id is bound twice because :id and :id2 are separate placeholders, filled by position. Live
  // tasks and tombstones are searched in one query, so a deleted task still reports its owner.
  sql << "SELECT owner_id FROM tasks WHERE id = :id UNION ALL"
         " SELECT owner_id FROM task_tombstones WHERE id = :id2",
      soci::into(owner, ind), soci::use(id), soci::use(id);
  if (!sql.got_data() || ind != soci::i_ok) return std::nullopt;
  return owner;
}

// COUNT gives a row even when nothing matches, so no got_data check is needed. A tombstone held by
// another owner counts as none.
bool is_tombstoned(soci::session& sql, const std::string& owner_id, const std::string& id) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM task_tombstones WHERE id = :id AND owner_id = :o", soci::into(count),
      soci::use(id), soci::use(owner_id);
  return count > 0;
}

void insert_task(soci::session& sql, const TaskRow& r) {
  RowParams p{r};
  // The values are bound by position, so the column list, the placeholders and the use() calls
  // must keep one common order.
  sql << "INSERT INTO tasks (id, owner_id, list_id, parent_task_id, title, description, status_id,"
         " priority, position, due_at, start_at, completed_at, hide_until, remind_at, context_tags,"
         " effort, is_next_action, recurrence, task_type, best_time, assignee_id, created_at,"
         " updated_at, recurrence_origin, next_occurrence_id, status_before_completion)"
         " VALUES (:id, :owner, :list, :parent, :title, :description, :status, :priority,"
         " :position, :due, :start, :completed, :hide, :remind, :tags, :effort, :next, :recurrence,"
         " :type, :best, :assignee, :created, :updated, :origin, :occurrence, :before)",
      soci::use(r.id), soci::use(r.owner_id), soci::use(p.list_id.value, p.list_id.ind),
      soci::use(p.parent_task_id.value, p.parent_task_id.ind), soci::use(r.title),
      soci::use(r.description), soci::use(p.status_id.value, p.status_id.ind),
      soci::use(r.priority), soci::use(r.position), soci::use(p.due_at.value, p.due_at.ind),
      soci::use(p.start_at.value, p.start_at.ind),
      soci::use(p.completed_at.value, p.completed_at.ind),
      soci::use(p.hide_until.value, p.hide_until.ind),
      soci::use(p.remind_at.value, p.remind_at.ind), soci::use(r.context_tags),
      soci::use(p.effort, p.effort_ind), soci::use(p.is_next_action),
      soci::use(p.recurrence.value, p.recurrence.ind),
      soci::use(p.task_type.value, p.task_type.ind), soci::use(p.best_time.value, p.best_time.ind),
      soci::use(p.assignee_id.value, p.assignee_id.ind), soci::use(r.created_at),
      soci::use(r.updated_at), soci::use(p.recurrence_origin.value, p.recurrence_origin.ind),
      soci::use(p.next_occurrence_id.value, p.next_occurrence_id.ind),
      soci::use(p.status_before_completion.value, p.status_before_completion.ind);
  write_labels(sql, r);
}

// The bindings follow the SET list, so id and owner_id come last here, for the WHERE clause, while
// insert_task binds them first. created_at is not in the SET list: the stored creation time stays
// even if the row passed in carries another.
void update_task(soci::session& sql, const TaskRow& r) {
  RowParams p{r};
  sql << "UPDATE tasks SET list_id = :list, parent_task_id = :parent, title = :title,"
         " description = :description, status_id = :status, priority = :priority,"
         " position = :position, due_at = :due, start_at = :start, completed_at = :completed,"
         " hide_until = :hide, remind_at = :remind, context_tags = :tags, effort = :effort,"
         " is_next_action = :next, recurrence = :recurrence, task_type = :type,"
         " best_time = :best, assignee_id = :assignee, updated_at = :updated,"
         " recurrence_origin = :origin, next_occurrence_id = :occurrence,"
         " status_before_completion = :before WHERE id = :id AND owner_id = :owner",
      soci::use(p.list_id.value, p.list_id.ind),
      soci::use(p.parent_task_id.value, p.parent_task_id.ind), soci::use(r.title),
      soci::use(r.description), soci::use(p.status_id.value, p.status_id.ind),
      soci::use(r.priority), soci::use(r.position), soci::use(p.due_at.value, p.due_at.ind),
      soci::use(p.start_at.value, p.start_at.ind),
      soci::use(p.completed_at.value, p.completed_at.ind),
      soci::use(p.hide_until.value, p.hide_until.ind),
      soci::use(p.remind_at.value, p.remind_at.ind), soci::use(r.context_tags),
      soci::use(p.effort, p.effort_ind), soci::use(p.is_next_action),
      soci::use(p.recurrence.value, p.recurrence.ind),
      soci::use(p.task_type.value, p.task_type.ind), soci::use(p.best_time.value, p.best_time.ind),
      soci::use(p.assignee_id.value, p.assignee_id.ind), soci::use(r.updated_at),
      soci::use(p.recurrence_origin.value, p.recurrence_origin.ind),
      soci::use(p.next_occurrence_id.value, p.next_occurrence_id.ind),
      soci::use(p.status_before_completion.value, p.status_before_completion.ind), soci::use(r.id),
      soci::use(r.owner_id);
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
  // execute() without arguments fetches nothing, so the loop's first fetch() delivers the first
  // row, unlike the run() loops, which start with a row in hand.
  st.execute();
  while (st.fetch()) out.push_back(child);
  return out;
}

void delete_task_subtree(soci::session& sql, const std::string& owner_id, const std::string& id,
                         const std::string& now) {
  // This must run before the DELETE, since the recursion finds descendants through rows the DELETE
  // removes. An id that already has a tombstone keeps it, with its first deleted_at. WHERE true is
  // there for SQLite's parser, which could otherwise read ON CONFLICT after a SELECT as the ON of
  // a join.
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
  // Two recursions in turn: scope collects the list and its nested lists, then sub collects their
  // tasks and follows subtasks into other lists. With list B inside A, a task T in B and its
  // subtask S in list C, a call for A records both T and S. The owner is tested on the starting
  // list, so a list of another owner adds nothing.
  sql << "INSERT INTO task_tombstones (id, owner_id, deleted_at)"
         " WITH RECURSIVE scope(id) AS (SELECT id FROM lists WHERE id = :list AND owner_id = :o"
         " UNION SELECT l.id FROM lists l JOIN scope ON l.parent_id = scope.id),"
         " sub(id) AS (SELECT t.id FROM tasks t WHERE t.list_id IN (SELECT id FROM scope)"
         " UNION SELECT t.id FROM tasks t JOIN sub ON t.parent_task_id = sub.id)"
         " SELECT id, :o2, :now FROM sub WHERE true ON CONFLICT (id) DO NOTHING",
      soci::use(list_id), soci::use(owner_id), soci::use(owner_id), soci::use(now);
}

namespace {

// A parent alone defines the group: list_id is ignored when one is given, because subtasks may sit
// in a different list from their siblings. Missing values need IS NULL, as "= NULL" is never true
// in SQL. Column names are unqualified, so this fits a query on tasks alone, not one from
// select_tasks.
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
  // MAX over no rows still returns one row, holding NULL. The indicator therefore separates an
  // empty group from one whose largest position is 0.
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

std::vector<std::string> sibling_ids(soci::session& sql, const std::string& owner_id,
                                     const std::optional<std::string>& parent_task_id,
                                     const std::optional<std::string>& list_id) {
  Query q;
  q << "SELECT id FROM tasks";
  sibling_condition(q, owner_id, parent_task_id, list_id);
  // Positions may be equal, so created_at and then id break ties and give the same order on each
  // read.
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

// The id alone selects the row, so the caller must already know whose task it is. An unknown id
// changes nothing and is not reported.
void set_task_position(soci::session& sql, const std::string& id, double position) {
  sql << "UPDATE tasks SET position = :p WHERE id = :id", soci::use(position), soci::use(id);
}

// The recursion gathers the whole subtree and the list test is applied afterwards, so a descendant
// in another list stays put without shielding those below it. Moving a task from A to C, with a
// child in B and a grandchild in A, moves the task and the grandchild and leaves the child in B.
// An empty from_list or to_list stands for "no list". Moved rows also get a new updated_at, unlike
// in set_task_position.
void move_subtree_list(soci::session& sql, const std::string& owner_id, const std::string& id,
                       const std::optional<std::string>& from_list,
                       const std::optional<std::string>& to_list, const std::string& now) {
  Query q;
  q << "UPDATE tasks SET list_id = ";
  q << (to_list ? q.text(*to_list) : std::string("NULL"));
  q << ", updated_at = " << q.text(now) << " WHERE owner_id = " << q.text(owner_id);
  q << " AND id IN (WITH RECURSIVE sub(id) AS (SELECT id FROM tasks WHERE id = " << q.text(id)
    << " UNION SELECT c.id FROM tasks c JOIN sub ON c.parent_task_id = sub.id) SELECT id FROM sub)";
  q << " AND " << (from_list ? "list_id = " + q.text(*from_list) : std::string("list_id IS NULL"));
  soci::statement st(sql);
  run(st, q);
}

std::vector<std::pair<std::string, int>> labels_in_use(soci::session& sql,
                                                       const std::string& owner_id) {
  std::vector<std::pair<std::string, int>> out;
  std::string label;
  int count = 0;
  // Grouping by key merges spellings, and MIN(label) picks the one that sorts first: "home" on one
  // task and "Home" on another give ("Home", 2) under byte order. COUNT(*) equals the number of
  // tasks because label_rows keeps a key once per task.
  soci::statement st =
      (sql.prepare << "SELECT MIN(label), COUNT(*) FROM task_labels WHERE owner_id = :o"
                      " GROUP BY label_key ORDER BY label_key",
       soci::into(label), soci::into(count), soci::use(owner_id));
  st.execute();
  while (st.fetch()) out.emplace_back(label, count);
  return out;
}

}  // namespace tuvo::store
