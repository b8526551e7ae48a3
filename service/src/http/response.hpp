#pragma once
// One HTTP response, independent of the HTTP library that writes it.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "http/headers.hpp"
#include "http/stream.hpp"

namespace tuvo::http {

struct Response {
  int status = 200;
  Headers headers;
  std::string body;
  // When set, the body is a stream (server-sent events) that stays open; `body` is ignored.
  std::shared_ptr<StreamProducer> stream;
  // Set when the connection must not be reused after this answer (e.g. an unread oversized body).
  bool close_connection = false;

  static Response json(int status, const nlohmann::json& value);
  static Response json(const nlohmann::json& value) { return json(200, value); }
  // {"ok": true}
  static Response ok();
  static Response no_content();
  static Response text(int status, std::string content_type, std::string body);
  static Response event_stream(std::shared_ptr<StreamProducer> producer);
};

// The error envelope every non-2xx answer carries: {"error": {"code", "message", "details"}}.
Response error_response(int status, std::string_view code, std::string_view message,
                        const nlohmann::json& details);
Response error_response(int status, std::string_view code, std::string_view message);

}  // namespace tuvo::http
