/*
 * Manages an owner's task types, each read together with the number of tasks using it. Tasks refer
 * to a type by its name, not its id, so a rename takes both update_task_type for the type and
 * rename_type_on_tasks for the tasks. Inserts and updates also store a lower-cased name_key, which
 * task_type_named searches.
 */
#include "store/task_types.hpp"

#include "store/query.hpp"
#include "store/sql_values.hpp"
#include "util/text.hpp"

namespace tuvo::store {

namespace {

// The count is computed for each type by comparing names, and is 0 when no task matches. It uses
// name, not name_key, so tasks marked Call, Call and call normally give the type Call a count of
// 2.
constexpr const char* kColumns =
    "SELECT y.id, y.owner_id, y.name, y.color, y.best_time, y.position, y.created_at,"
    " y.updated_at, (SELECT COUNT(*) FROM tasks t WHERE t.owner_id = y.owner_id AND"
    " t.task_type = y.name) FROM task_types y";

// One row object receives every fetch, so it is copied into the result each time. The exchange
// order must follow kColumns.
std::vector<TaskTypeRow> read(soci::session& sql, Query& q) {
  std::vector<TaskTypeRow> out;
  TaskTypeRow row;
  NullableText best;
  soci::statement st(sql);
  st.exchange(soci::into(row.id));
  st.exchange(soci::into(row.owner_id));
  st.exchange(soci::into(row.name));
  st.exchange(soci::into(row.color));
  st.exchange(soci::into(best.value, best.ind));
  st.exchange(soci::into(row.position));
  st.exchange(soci::into(row.created_at));
  st.exchange(soci::into(row.updated_at));
  st.exchange(soci::into(row.task_count));
  if (run(st, q)) {
    do {
      // best_time is optional and cannot be bound directly. Assigning it for every row also clears
      // the previous row's value when this one is NULL.
      row.best_time = best.get();
      out.push_back(row);
    } while (st.fetch());
  }
  return out;
}

}  // namespace

std::vector<TaskTypeRow> task_types_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q;
  q << kColumns << " WHERE y.owner_id = " << q.text(owner_id)
    << " ORDER BY y.position, y.created_at, y.id";
  return read(sql, q);
}

// An unknown id and an id of another owner both give nullopt.
std::optional<TaskTypeRow> find_task_type(soci::session& sql, const std::string& owner_id,
                                          const std::string& id) {
  Query q;
  q << kColumns << " WHERE y.id = " << q.text(id) << " AND y.owner_id = " << q.text(owner_id);
  auto rows = read(sql, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::optional<std::string> task_type_named(soci::session& sql, const std::string& owner_id,
                                           const std::string& name) {
  std::string id;
  // The search key is built just as the writers build theirs, so both Errand and ERRAND look for
  // errand.
  const std::string key = to_lower_ascii(name);
  sql << "SELECT id FROM task_types WHERE owner_id = :o AND name_key = :k", soci::into(id),
      soci::use(owner_id), soci::use(key);
  if (!sql.got_data()) return std::nullopt;
  return id;
}

void insert_task_type(soci::session& sql, const TaskTypeRow& r) {
  NullableParam best{r.best_time};
  // Derived here rather than taken from the caller, so the key always agrees with the name.
  const std::string key = to_lower_ascii(r.name);
  sql << "INSERT INTO task_types (id, owner_id, name, name_key, color, best_time, position,"
         " created_at, updated_at) VALUES (:id, :owner, :name, :key, :color, :best, :position,"
         " :created, :updated)",
      soci::use(r.id), soci::use(r.owner_id), soci::use(r.name), soci::use(key), soci::use(r.color),
      soci::use(best.value, best.ind), soci::use(r.position), soci::use(r.created_at),
      soci::use(r.updated_at);
}

void update_task_type(soci::session& sql, const TaskTypeRow& r) {
  NullableParam best{r.best_time};
  // Recomputed with every update; a stale key would leave the type findable under its old name
  // only.
  const std::string key = to_lower_ascii(r.name);
  sql << "UPDATE task_types SET name = :name, name_key = :key, color = :color, best_time = :best,"
         " position = :position, updated_at = :updated WHERE id = :id AND owner_id = :owner",
      soci::use(r.name), soci::use(key), soci::use(r.color), soci::use(best.value, best.ind),
      soci::use(r.position), soci::use(r.updated_at), soci::use(r.id), soci::use(r.owner_id);
}

// Deletes the type row only; this statement does not clear the name from tasks that carry it.
void delete_task_type(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM task_types WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

// Matches the old name as stored on the tasks, so from must be the exact previous spelling. Tasks
// left with the old name would no longer be counted for the renamed type.
void rename_type_on_tasks(soci::session& sql, const std::string& owner_id, const std::string& from,
                          const std::string& to, const std::string& now) {
  sql << "UPDATE tasks SET task_type = :to, updated_at = :now WHERE owner_id = :o AND"
         " task_type = :from",
      soci::use(to), soci::use(now), soci::use(owner_id), soci::use(from);
}

std::optional<double> max_task_type_position(soci::session& sql, const std::string& owner_id) {
  double max = 0;
  soci::indicator ind = soci::i_null;
  sql << "SELECT MAX(position) FROM task_types WHERE owner_id = :o", soci::into(max, ind),
      soci::use(owner_id);
  // With no types MAX returns NULL, which becomes nullopt instead of a position of 0.
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

}  // namespace tuvo::store
