#pragma once
// The `preferences` table: opaque JSON text per user and key.
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

// (key, JSON text) pairs in key order.
std::vector<std::pair<std::string, std::string>> list_preferences(soci::session& sql,
                                                                  const std::string& user_id);
// How many keys the user holds besides `key`.
std::size_t count_other_preferences(soci::session& sql, const std::string& user_id,
                                    const std::string& key);
void put_preference(soci::session& sql, const std::string& user_id, const std::string& key,
                    const std::string& value_json, const std::string& now);

}  // namespace tuvo::store
