#pragma once
// The `preferences` table: opaque JSON text per user and key.
#include <cstddef>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct PreferenceRow {
  std::string user_id;
  std::string key;
  std::string value_json;
  std::string updated_at;
};

// The user's preferences in key order.
std::vector<PreferenceRow> list_preferences(soci::session& sql, const std::string& user_id);
// How many keys the user holds besides `key`.
std::size_t count_other_preferences(soci::session& sql, const std::string& user_id,
                                    const std::string& key);
void put_preference(soci::session& sql, const PreferenceRow& row);

}  // namespace tuvo::store
