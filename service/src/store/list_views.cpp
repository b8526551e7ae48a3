/*
 * Stores each user's view mode and saved view state per list. Both reads share one templated query
 * that differs only in record and table, and both writes are upserts, so callers need not know
 * whether a row exists.
 */
#include "store/list_views.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"

namespace tuvo::store {

namespace {

// The rows of `table` for the user's lists (a row of a list that is gone is not read).
template <class Row>
std::vector<Row> rows_for_lists(soci::session& sql, const records::Record<Row>& record,
                                std::string_view table, const std::string& user_id) {
  // Each Row type gets its own static, filled from the record of the first call. Two descriptions
  // sharing a Row type would therefore wrongly share one column list.
  static const std::string columns = select_list(record, "v");  // one per record
  Query q;
  q << "SELECT " << columns << " FROM " << table
    << " v JOIN lists l ON l.id = v.list_id WHERE v.user_id = " << q.text(user_id)
    << " ORDER BY v.list_id";
  return read_rows(sql, record, q);
}

}  // namespace

std::vector<ViewModeRow> view_modes(soci::session& sql, const std::string& user_id) {
  return rows_for_lists(sql, records::view_mode_description(), "list_view_modes", user_id);
}

void put_view_mode(soci::session& sql, const ViewModeRow& row) {
  upsert_row(sql, records::view_mode_description(), "list_view_modes", row);
}

std::vector<ViewStateRow> view_states(soci::session& sql, const std::string& user_id) {
  return rows_for_lists(sql, records::view_state_description(), "list_view_states", user_id);
}

void put_view_state(soci::session& sql, const ViewStateRow& row) {
  upsert_row(sql, records::view_state_description(), "list_view_states", row);
}

// Removes only the saved state; the chosen view mode lives in another table and stays.
void delete_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id) {
  sql << "DELETE FROM list_view_states WHERE user_id = :u AND list_id = :l", soci::use(user_id),
      soci::use(list_id);
}

}  // namespace tuvo::store
