#pragma once
// The `change_counters` table: per user and family of data, how many changes have been
// published. Validators of reads are made from them (api_core/validators.hpp).
#include <map>
#include <string>
#include <string_view>

#include <soci/soci.h>

namespace tuvo::store {

void bump_change_counter(soci::session& sql, const std::string& user_id, std::string_view family);

// Family → counter, for the families that have changed at least once.
std::map<std::string, long long> change_counters(soci::session& sql, const std::string& user_id);

}  // namespace tuvo::store
