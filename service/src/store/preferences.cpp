#include "store/preferences.hpp"

namespace tuvo::store {

std::vector<std::pair<std::string, std::string>> list_preferences(soci::session& sql,
                                                                  const std::string& user_id) {
  std::vector<std::pair<std::string, std::string>> out;
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT pref_key, value_json FROM preferences WHERE user_id = :u"
                      " ORDER BY pref_key",
       soci::use(user_id));
  for (const auto& row : rows) {
    out.emplace_back(row.get<std::string>(0), row.get<std::string>(1));
  }
  return out;
}

std::size_t count_other_preferences(soci::session& sql, const std::string& user_id,
                                    const std::string& key) {
  long long count = 0;
  sql << "SELECT COUNT(*) FROM preferences WHERE user_id = :u AND pref_key <> :k",
      soci::into(count), soci::use(user_id), soci::use(key);
  return static_cast<std::size_t>(count);
}

void put_preference(soci::session& sql, const std::string& user_id, const std::string& key,
                    const std::string& value_json, const std::string& now) {
  sql << "INSERT INTO preferences (user_id, pref_key, value_json, updated_at)"
         " VALUES (:u, :k, :v, :now)"
         " ON CONFLICT (user_id, pref_key) DO UPDATE SET value_json = excluded.value_json,"
         " updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(key), soci::use(value_json), soci::use(now);
}

}  // namespace tuvo::store
