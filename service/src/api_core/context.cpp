/*
 * Gives a route's handler everything about one request: path parameters, query, body, session and
 * the actor that commands run as. The body is parsed on first use and kept for later calls. The
 * session is set from outside with set_session; until then user_id, and with it actor and publish,
 * throws the unauthenticated error. Cookies are gathered in response_headers_ and not sent from
 * here.
 */
#include "api_core/context.hpp"

#include <algorithm>
#include <stdexcept>

#include "app/settings.hpp"
#include "domain/zone.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "http/client_address.hpp"
#include "http/cookies.hpp"
#include "http/url.hpp"
#include "store/change_counters.hpp"
#include "store/database.hpp"
#include "util/bounded_json.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxClientId = 128;
constexpr std::string_view kTimeZoneHeader = "x-time-zone";

}  // namespace

Context::Context(const http::Request& request, http::PathParams params, Deps& deps)
    : request_(request), params_(std::move(params)), deps_(deps) {
  // The client id is optional, so one that is too long is ignored and does not fail the request.
  // The limit is in bytes, after trimming.
  if (auto id = request.header("x-client-id")) {
    const auto trimmed = trim(*id);
    if (trimmed.size() <= kMaxClientId) client_id_ = std::string(trimmed);
  }
}

std::string Context::client_address() const {
  return http::client_address(request_, deps_.settings.trusted_proxies);
}

const std::string& Context::param(std::string_view name) const {
  for (const auto& [k, v] : params_) {
    if (k == name) return v;
  }
  // A logic_error and not an API error: asking for a name the route's pattern lacks is a mistake
  // in the handler, not in the request.
  throw std::logic_error("route has no parameter :" + std::string(name));
}

std::optional<std::string> Context::query(std::string_view name) const {
  // The query string is parsed again on each call, so a handler that needs a value repeatedly
  // should keep it.
  return http::query_value(http::parse_query(request_.query), name);
}

const nlohmann::json& Context::body() {
  if (!body_) {
    // A blank body gets its own message here, since the parser would only report it as invalid
    // JSON.
    if (trim(request_.body).empty()) {
      throw http::ApiError::bad_request("INVALID_JSON", "The request body must be a JSON object.");
    }
    auto parsed = parse_bounded_json(request_.body);
    if (!parsed.value) {
      if (parsed.error == JsonParseError::TooDeep) {
        throw http::ApiError::bad_request("INVALID_JSON",
                                          "The request body nests arrays or objects more than " +
                                              std::to_string(kMaxJsonDepth) + " levels deep.");
      }
      throw http::ApiError::bad_request("INVALID_JSON", "The request body is not valid JSON.");
    }
    body_ = std::move(parsed.value);
    if (!body_->is_object()) {
      // Dropping the value keeps the rule that body_ holds an object or nothing. Without this a
      // second call would skip the checks and hand out an array, say, as the body.
      body_.reset();
      throw http::ApiError::bad_request("INVALID_JSON", "The request body must be a JSON object.");
    }
  }
  return *body_;
}

const nlohmann::json& Context::body_or_empty() {
  // Only a blank body becomes {}. Malformed JSON still fails in body(), and once the empty object
  // is set, later calls of body() return it too.
  if (!body_ && trim(request_.body).empty()) body_ = nlohmann::json::object();
  return body();
}

const std::string& Context::user_id() const {
  if (!session_) throw http::ApiError::unauthenticated();
  return session_->user_id;
}

const std::string& Context::session_id() const {
  if (!session_) throw http::ApiError::unauthenticated();
  return session_->session_id;
}

// A zone name that isn't known counts as no header at all, so a client with an odd setting can
// still make its request. The name returned is the zone's own, not the header's text.
std::optional<std::string> Context::time_zone() const {
  const auto header = request_.header(kTimeZoneHeader);
  if (!header) return std::nullopt;
  const auto zone = domain::Zone::named(*header);
  if (!zone) return std::nullopt;
  return zone->name();
}

// Throws without a session, through user_id, so a command can't be given an actor with no user.
commands::Actor Context::actor() const {
  return commands::Actor{deps_.db, deps_.events, user_id(), client_id_, time_zone()};
}

// Without a list of users the event goes to the signed-in user alone.
void Context::publish(std::string_view scope) const {
  publish(scope, std::vector<std::string>{user_id()});
}

void Context::publish(std::string_view scope, const std::vector<std::string>& user_ids) const {
  // Built directly and not through actor(), with no time zone, so publishing skips the header
  // lookup.
  const commands::Actor publisher{deps_.db, deps_.events, user_id(), client_id_, std::nullopt};
  publisher.publish(scope, user_ids);
}

void Context::set_session(auth::SessionInfo session, std::string token) {
  session_ = std::move(session);
  session_token_ = std::move(token);
}

void Context::set_session_cookie(const std::string& token, std::chrono::seconds max_age) {
  http::CookieOptions options;
  options.max_age = max_age;
  options.secure = deps_.settings.secure_cookies();
  response_headers_.set("Set-Cookie", http::session_cookie(auth::kSessionCookie, token, options));
}

void Context::clear_session_cookie() {
  http::CookieOptions options;
  // An age of zero makes the browser drop the cookie at once. The name and the secure setting are
  // the same as when it was set.
  options.max_age = std::chrono::seconds(0);
  options.secure = deps_.settings.secure_cookies();
  response_headers_.set("Set-Cookie", http::session_cookie(auth::kSessionCookie, "", options));
}

}  // namespace tuvo::api
