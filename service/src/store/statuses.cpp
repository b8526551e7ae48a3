/*
 * Reads and writes the statuses table, where a row with a NULL list_id belongs to its owner's
 * global set and the others to a list's set. Reads of whole rows start from one shared select
 * whose columns come from the status description, and the same description decodes them. The last
 * functions reduce rows to the form the domain rules use.
 */
#include "store/statuses.hpp"

#include "records/descriptions.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"

namespace tuvo::store {

namespace {

Query select_statuses(Computed computed = Computed::Read) {
  Query q;
  // Both column lists are built once and reused by later calls.
  static const std::string counted = select_list(records::status_description(), "");
  static const std::string plain = select_list(records::status_description(), "", Computed::Skip);
  q << "SELECT " << (computed == Computed::Read ? counted : plain) << " FROM statuses s";
  return q;
}

std::vector<StatusRow> of_owner(soci::session& sql, const std::string& owner_id,
                                Computed computed) {
  // The same choice goes to the select and to read_rows, so that the columns asked for and the
  // fields decoded agree.
  Query q = select_statuses(computed);
  // Databases differ on where NULL sorts, so the CASE puts global statuses first explicitly.
  // Creation time and id settle equal positions, which keeps the order stable.
  q << " WHERE s.owner_id = " << q.text(owner_id)
    << " ORDER BY CASE WHEN s.list_id IS NULL THEN 0 ELSE 1 END, s.list_id, s.position,"
       " s.created_at, s.id";
  return read_rows(sql, records::status_description(), q, computed);
}

}  // namespace

std::vector<StatusRow> statuses_of_owner(soci::session& sql, const std::string& owner_id) {
  return of_owner(sql, owner_id, Computed::Read);
}

std::vector<domain::StatusInfo> status_infos_of_owner(soci::session& sql,
                                                      const std::string& owner_id) {
  // The computed columns can be skipped because StatusInfo is built without the task count.
  return status_infos(of_owner(sql, owner_id, Computed::Skip));
}

std::optional<StatusRow> find_status(soci::session& sql, const std::string& owner_id,
                                     const std::string& id) {
  Query q = select_statuses();
  q << " WHERE s.id = " << q.text(id) << " AND s.owner_id = " << q.text(owner_id);
  auto rows = read_rows(sql, records::status_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void insert_status(soci::session& sql, const StatusRow& row) {
  insert_row(sql, records::status_description(), "statuses", row);
}

void update_status(soci::session& sql, const StatusRow& row) {
  update_row(sql, records::status_description(), "statuses", row);
}

// An unknown id, or one of another owner, deletes nothing and raises no error.
void delete_status(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM statuses WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

void clear_other_completed(soci::session& sql, const StatusRow& keep, const std::string& now) {
  Query q;
  // Testing is_completed = 1 leaves updated_at alone on rows that were not marked.
  q << "UPDATE statuses SET is_completed = 0, updated_at = " << q.text(now)
    << " WHERE owner_id = " << q.text(keep.owner_id) << " AND id <> " << q.text(keep.id)
    << " AND is_completed = 1 AND ";
  // In SQL, list_id = NULL is never true, so the global set needs its own test.
  if (keep.list_id) {
    q << "list_id = " << q.text(*keep.list_id);
  } else {
    q << "list_id IS NULL";
  }
  soci::statement st(sql);
  run(st, q);
}

std::optional<double> max_status_position(soci::session& sql, const std::string& owner_id,
                                          const std::optional<std::string>& list_id) {
  Query q;
  q << "SELECT MAX(position) FROM statuses WHERE owner_id = " << q.text(owner_id) << " AND ";
  if (list_id) {
    q << "list_id = " << q.text(*list_id);
  } else {
    q << "list_id IS NULL";
  }
  double max = 0;
  // MAX returns a row even for an empty set, holding NULL. The indicator is therefore what
  // separates an empty set from a real position of 0.
  soci::indicator ind = soci::i_null;
  soci::statement st(sql);
  st.exchange(soci::into(max, ind));
  run(st, q);
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

domain::StatusInfo status_info(const StatusRow& row) {
  // Values are matched to StatusInfo's members by position; swapping two of the same type would
  // still compile.
  return domain::StatusInfo{row.id,    row.name,         row.list_id,      row.position,
                            row.color, row.is_completed, row.canonical_key};
}

std::vector<domain::StatusInfo> status_infos(const std::vector<StatusRow>& rows) {
  std::vector<domain::StatusInfo> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(status_info(row));
  return out;
}

}  // namespace tuvo::store
