/*
 * Loads and saves two texts per user and list: the view mode and the view state. Both loaders run
 * their query through pairs(), and both savers insert or overwrite, so a user has one current
 * value per list in each table. Only the state can be deleted here.
 */
#include "store/list_views.hpp"

namespace tuvo::store {

namespace {

// The query must select two text columns and take the user id as its one parameter. Neither column
// has a NULL indicator, so a NULL value would make SOCI throw.
std::vector<std::pair<std::string, std::string>> pairs(soci::session& sql, const char* query,
                                                       const std::string& user_id) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string list, value;
  soci::statement st =
      (sql.prepare << query, soci::into(list), soci::into(value), soci::use(user_id));
  // Called without `true`, this fetches nothing yet; the first fetch() delivers the first row into
  // `list` and `value`.
  st.execute();
  while (st.fetch()) out.emplace_back(list, value);
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> view_modes(soci::session& sql,
                                                            const std::string& user_id) {
  // The inner join leaves out modes whose list no longer exists.
  return pairs(sql,
               "SELECT m.list_id, m.view FROM list_view_modes m JOIN lists l ON l.id = m.list_id"
               " WHERE m.user_id = :u ORDER BY m.list_id",
               user_id);
}

void put_view_mode(soci::session& sql, const std::string& user_id, const std::string& list_id,
                   const std::string& mode, const std::string& now) {
  // `excluded` is the row the insert tried to add. Saving "a" and then "b" for the same list
  // leaves one row holding "b" and the later time. This relies on a unique key over user_id and
  // list_id.
  sql << "INSERT INTO list_view_modes (user_id, list_id, view, updated_at)"
         " VALUES (:u, :l, :v, :now) ON CONFLICT (user_id, list_id) DO UPDATE SET"
         " view = excluded.view, updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(list_id), soci::use(mode), soci::use(now);
}

std::vector<std::pair<std::string, std::string>> view_states(soci::session& sql,
                                                             const std::string& user_id) {
  return pairs(sql,
               "SELECT s.list_id, s.state FROM list_view_states s JOIN lists l ON l.id = s.list_id"
               " WHERE s.user_id = :u ORDER BY s.list_id",
               user_id);
}

void put_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id,
                    const std::string& state_json, const std::string& now) {
  // The JSON is stored as given, without parsing, and replaces the whole earlier state.
  sql << "INSERT INTO list_view_states (user_id, list_id, state, updated_at)"
         " VALUES (:u, :l, :s, :now) ON CONFLICT (user_id, list_id) DO UPDATE SET"
         " state = excluded.state, updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(list_id), soci::use(state_json), soci::use(now);
}

// Deleting a state that does not exist is not an error.
void delete_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id) {
  sql << "DELETE FROM list_view_states WHERE user_id = :u AND list_id = :l", soci::use(user_id),
      soci::use(list_id);
}

}  // namespace tuvo::store
