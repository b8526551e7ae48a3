/*
 * Lists, counts and upserts preference rows; listing and writing take their columns from the
 * shared record description, while the count is plain SQL.
 */
#include "store/preferences.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"

namespace tuvo::store {

std::vector<PreferenceRow> list_preferences(soci::session& sql, const std::string& user_id) {
  const auto& record = records::preference_description();
  Query q;
  // Built on the first call and reused afterwards; the empty alias gives bare column names, which
  // are unambiguous because FROM names a single table.
  static const std::string columns = select_list(record, "");
  q << "SELECT " << columns << " FROM preferences p WHERE p.user_id = " << q.text(user_id)
    << " ORDER BY p.pref_key";
  return read_rows(sql, record, q);
}

std::size_t count_other_preferences(soci::session& sql, const std::string& user_id,
                                    const std::string& key) {
  long long count = 0;
  sql << "SELECT COUNT(*) FROM preferences WHERE user_id = :u AND pref_key <> :k",
      soci::into(count), soci::use(user_id), soci::use(key);
  return static_cast<std::size_t>(count);
}

void put_preference(soci::session& sql, const PreferenceRow& row) {
  upsert_row(sql, records::preference_description(), "preferences", row);
}

}  // namespace tuvo::store
