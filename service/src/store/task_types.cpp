/*
 * Maps rows to and from `TaskTypeRow` through one record description, which serves the selects as
 * well as the inserts and updates. Both writes pass through `keyed`, and `task_type_named` folds
 * its argument the same way, so lookups by name meet the stored key. Tasks refer to a type by its
 * name, so renaming one takes `rename_type_on_tasks` besides `update_task_type`.
 */
#include "store/task_types.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"
#include "util/text.hpp"

namespace tuvo::store {

namespace {

Query select_task_types() {
  Query q;
  static const std::string columns = select_list(records::task_type_description(), "");
  q << "SELECT " << columns << " FROM task_types y";
  return q;
}

TaskTypeRow keyed(TaskTypeRow row) {
  // Overwrites whatever key the caller set, on a copy: "Deep Work" is stored with the key "deep
  // work".
  row.name_key = to_lower_ascii(row.name);
  return row;
}

}  // namespace

std::vector<TaskTypeRow> task_types_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q = select_task_types();
  q << " WHERE y.owner_id = " << q.text(owner_id) << " ORDER BY y.position, y.created_at, y.id";
  return read_rows(sql, records::task_type_description(), q);
}

std::optional<TaskTypeRow> find_task_type(soci::session& sql, const std::string& owner_id,
                                          const std::string& id) {
  Query q = select_task_types();
  q << " WHERE y.id = " << q.text(id) << " AND y.owner_id = " << q.text(owner_id);
  auto rows = read_rows(sql, records::task_type_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::optional<std::string> task_type_named(soci::session& sql, const std::string& owner_id,
                                           const std::string& name) {
  std::string id;
  const std::string key = to_lower_ascii(name);
  // No row is excluded, so a type looked up by its own current name answers with its own id.
  sql << "SELECT id FROM task_types WHERE owner_id = :o AND name_key = :k", soci::into(id),
      soci::use(owner_id), soci::use(key);
  if (!sql.got_data()) return std::nullopt;
  return id;
}

void insert_task_type(soci::session& sql, const TaskTypeRow& row) {
  insert_row(sql, records::task_type_description(), "task_types", keyed(row));
}

void update_task_type(soci::session& sql, const TaskTypeRow& row) {
  update_row(sql, records::task_type_description(), "task_types", keyed(row));
}

void delete_task_type(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM task_types WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

void rename_type_on_tasks(soci::session& sql, const std::string& owner_id, const std::string& from,
                          const std::string& to, const std::string& now) {
  // Stamps `updated_at` on every matching task, even when `from` and `to` are equal.
  sql << "UPDATE tasks SET task_type = :to, updated_at = :now WHERE owner_id = :o AND"
         " task_type = :from",
      soci::use(to), soci::use(now), soci::use(owner_id), soci::use(from);
}

std::optional<double> max_task_type_position(soci::session& sql, const std::string& owner_id) {
  double max = 0;
  // MAX over no rows gives NULL; the indicator keeps an owner without types apart from one whose
  // highest position is 0.
  soci::indicator ind = soci::i_null;
  sql << "SELECT MAX(position) FROM task_types WHERE owner_id = :o", soci::into(max, ind),
      soci::use(owner_id);
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

}  // namespace tuvo::store
