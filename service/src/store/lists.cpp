/*
 * Reads and writes list rows, folders included, and counts their open tasks. Both reads go through
 * one helper, and whole-row writes use the same record description, so columns and mapping stay in
 * step. Moves to another parent or workspace have narrow updates that leave the other columns
 * alone.
 */
#include "store/lists.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// With an id this looks up one list and skips the ordering, as at most one row is expected;
// without one it returns all of the owner's lists in display order.
std::vector<ListRow> read(soci::session& sql, const std::string& owner_id,
                          const std::optional<std::string>& id) {
  const auto& record = records::list_description();
  Query q;
  // Built once, on the first call, and reused by both kinds of read.
  static const std::string columns = select_list(record, "");
  q << "SELECT " << columns << " FROM lists l WHERE l.owner_id = " << q.text(owner_id);
  if (id) {
    q << " AND l.id = " << q.text(*id);
  } else {
    q << " ORDER BY l.position, l.created_at, l.id";
  }
  return read_rows(sql, record, q);
}

}  // namespace

std::vector<ListRow> lists_of_owner(soci::session& sql, const std::string& owner_id) {
  return read(sql, owner_id, std::nullopt);
}

std::optional<ListRow> find_list(soci::session& sql, const std::string& owner_id,
                                 const std::string& id) {
  auto rows = read(sql, owner_id, id);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void insert_list(soci::session& sql, const ListRow& row) {
  insert_row(sql, records::list_description(), "lists", row);
}

void update_list(soci::session& sql, const ListRow& row) {
  update_row(sql, records::list_description(), "lists", row);
}

// Selects by id alone, so the caller establishes ownership first.
void set_list_place(soci::session& sql, const std::string& id,
                    const std::optional<std::string>& parent_id, double position,
                    const std::string& now) {
  // Splits the optional into a value and an indicator, so nullopt is written as NULL. It needs a
  // name because SOCI binds by reference and reads both when the statement runs.
  NullableParam parent{parent_id};
  sql << "UPDATE lists SET parent_id = :parent, position = :position, updated_at = :now"
         " WHERE id = :id",
      soci::use(parent.value, parent.ind), soci::use(position), soci::use(now), soci::use(id);
}

// Changes this one row only; nested lists keep their workspace unless the caller updates them too.
void set_list_workspace(soci::session& sql, const std::string& id,
                        const std::optional<std::string>& workspace_id, const std::string& now) {
  NullableParam workspace{workspace_id};
  sql << "UPDATE lists SET workspace_id = :ws, updated_at = :now WHERE id = :id",
      soci::use(workspace.value, workspace.ind), soci::use(now), soci::use(id);
}

void delete_list(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM lists WHERE id = :id AND owner_id = :o", soci::use(id), soci::use(owner_id);
}

// Lists with no open tasks are missing from the map, so a failed lookup means zero.
std::map<std::string, int> open_task_counts(soci::session& sql, const std::string& owner_id) {
  std::map<std::string, int> out;
  std::string list;
  int count = 0;
  soci::statement st =
      (sql.prepare << "SELECT list_id, COUNT(*) FROM tasks WHERE owner_id = :o AND"
                      " completed_at IS NULL AND list_id IS NOT NULL GROUP BY list_id",
       soci::into(list), soci::into(count), soci::use(owner_id));
  st.execute();
  while (st.fetch()) out[list] = count;
  return out;
}

}  // namespace tuvo::store
