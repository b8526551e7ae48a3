/*
 * Counts changes per user and family with a single upsert, and reads all of a user's counters back
 * as a map.
 */
#include "store/change_counters.hpp"

namespace tuvo::store {

// The first bump stores 1, the next makes it 2; adding inside the statement avoids a separate
// read. SQLite also needs the WHERE to parse ON CONFLICT after a SELECT.
void bump_change_counter(soci::session& sql, const std::string& user_id, std::string_view family) {
  const std::string name(family);
  // Nothing for an account deleted meanwhile (its rows went with it).
  sql << "INSERT INTO change_counters (user_id, family, counter)"
         " SELECT id, :family, 1 FROM users WHERE id = :user"
         " ON CONFLICT (user_id, family) DO UPDATE SET counter = change_counters.counter + 1",
      soci::use(name, "family"), soci::use(user_id, "user");
}

// A family never bumped is absent from the map, not zero.
std::map<std::string, long long> change_counters(soci::session& sql, const std::string& user_id) {
  std::map<std::string, long long> out;
  std::string family;
  long long counter = 0;
  soci::statement st = (sql.prepare << "SELECT family, counter FROM change_counters"
                                       " WHERE user_id = :user",
                        soci::into(family), soci::into(counter), soci::use(user_id, "user"));
  st.execute();
  while (st.fetch()) out[family] = counter;
  return out;
}

}  // namespace tuvo::store
