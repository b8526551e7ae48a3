/*
 * Stores one preference value for the actor, with the limit checked in the same transaction as the
 * write.
 */
#include "commands/preferences.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/preferences.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void set_preference(const Actor& actor, const std::string& key, const std::string& value_json,
                    std::size_t max_keys) {
  const auto now = now_instant();
  actor.db.write([&](soci::session& sql) {
    // With a limit of 2 and a and b stored, writing b counts one other key and passes; writing c
    // counts two and is refused.
    if (store::count_other_preferences(sql, actor.user_id, key) >= max_keys) {
      throw http::ApiError::bad_request(
          "TOO_MANY_PREFERENCES",
          "An account can keep at most " + std::to_string(max_keys) + " preferences.",
          nlohmann::json{{"limit", max_keys}});
    }
    store::put_preference(sql, {actor.user_id, key, value_json, now});
  });
}

}  // namespace tuvo::commands
