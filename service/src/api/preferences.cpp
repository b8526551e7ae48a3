// Preferences that follow the user across devices: opaque JSON values under client-chosen keys.
#include <string>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "app/settings.hpp"
#include "commands/preferences.hpp"
#include "http/api_error.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "store/preferences.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxKeyLength = 200;

// Reads the user's whole map afresh. Both routes answer with it, so after a put the client gets
// the stored state, including keys set from other devices.
nlohmann::json preference_map(Deps& deps, const std::string& user_id) {
  return records::to_map(records::preference_description(), deps.db.read([&](soci::session& sql) {
    return store::list_preferences(sql, user_id);
  }));
}

http::Response get_preferences(Context& ctx) {
  return http::Response::json(preference_map(ctx.deps(), ctx.user_id()));
}

http::Response put_preference(Context& ctx) {
  const auto& key = ctx.param("key");
  if (key.size() > kMaxKeyLength) {
    throw http::ApiError::bad_request("INVALID_KEY",
                                      "A preference key must be at most 200 characters.");
  }
  const auto& value = require_present(ctx.body(), "value");
  // The limit applies to this compact text, not to the bytes received: {"a": 1} is sent as 8 bytes
  // but measured and stored as the 7 of {"a":1}. A string counts with its quotes, so "dark" takes
  // 6.
  const auto text = value.dump();
  const auto& settings = ctx.deps().settings;
  if (text.size() > settings.max_preference_bytes) {
    // The limit is also given as a number in the error details, so a client need not parse it from
    // the message.
    throw http::ApiError(413, "PREFERENCE_TOO_LARGE",
                         "A preference value must be at most " +
                             std::to_string(settings.max_preference_bytes) + " bytes of JSON.",
                         nlohmann::json{{"limit", settings.max_preference_bytes}});
  }
  // The cap on the number of keys goes to the command, since nothing in this handler counts the
  // keys already stored.
  commands::set_preference(ctx.actor(), key, text, settings.max_preference_keys);
  return http::Response::json(preference_map(ctx.deps(), ctx.user_id()));
}

void register_routes(Router& router, Deps&) {
  router.get("/preferences", get_preferences).returns("Preferences");
  router.put("/preferences/:key", put_preference).returns("Preferences");
}

}  // namespace

TUVO_API_AREA(preferences, register_routes);

}  // namespace tuvo::api
