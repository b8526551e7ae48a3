#pragma once
// Everything a handler sees of one request: the request, its path parameters, the signed-in
// session, the JSON body, and the service's dependencies; plus headers to add to the answer and
// the helper that publishes change events.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/deps.hpp"
#include "auth/sessions.hpp"
#include "commands/actor.hpp"
#include "http/request.hpp"
#include "http/route_table.hpp"

namespace tuvo::api {

class Context {
 public:
  Context(const http::Request& request, http::PathParams params, Deps& deps);

  const http::Request& request() const { return request_; }
  Deps& deps() const { return deps_; }

  // A path parameter (":id"), percent-decoded.
  const std::string& param(std::string_view name) const;
  // A query parameter, decoded; nothing when absent.
  std::optional<std::string> query(std::string_view name) const;

  // The body as a JSON object. Answers 400 when it is missing, not JSON, or not an object.
  const nlohmann::json& body();
  // Like body(), but an empty body counts as {}.
  const nlohmann::json& body_or_empty();

  // The signed-in user. Throws the 401 error when there is none (public routes).
  bool signed_in() const { return session_.has_value(); }
  const std::string& user_id() const;
  const std::string& session_id() const;
  const std::string& session_token() const { return session_token_; }
  // On routes that allow it: the session is valid but its account has been deleted.
  bool account_gone() const { return session_ && !session_->user_exists; }

  // The client's network address, the one every per-client limit keys on: the peer, or what a
  // trusted proxy reports for it (http::client_address).
  std::string client_address() const;

  // The "x-client-id" header (trimmed, at most 128 characters), empty when absent.
  const std::string& client_id() const { return client_id_; }
  // The "x-time-zone" header (the client's IANA zone), when it names a known zone.
  std::optional<std::string> time_zone() const;

  // The signed-in user as the commands see them (401 without a session).
  commands::Actor actor() const;

  // Tells the signed-in user's open windows to refetch `scope` (stamped with client_id()).
  void publish(std::string_view scope) const;
  // Tells each of these users (e.g. a shared list's people); duplicates are sent once.
  void publish(std::string_view scope, const std::vector<std::string>& user_ids) const;

  // Headers added to whatever answer the handler gives (e.g. Set-Cookie).
  http::Headers& response_headers() { return response_headers_; }
  const http::Headers& response_headers() const { return response_headers_; }

  // Set by the dispatcher's session check.
  void set_session(auth::SessionInfo session, std::string token);
  // Signs this response in as a new session (cookie with the sliding lifetime).
  void set_session_cookie(const std::string& token, std::chrono::seconds max_age);
  void clear_session_cookie();

 private:
  const http::Request& request_;
  http::PathParams params_;
  Deps& deps_;
  std::optional<auth::SessionInfo> session_;
  std::string session_token_;
  std::string client_id_;
  std::optional<nlohmann::json> body_;
  http::Headers response_headers_;
};

}  // namespace tuvo::api
