/*
 * Builds the service's usual answers. Each starts from a default Response and sets the status,
 * then headers and a body or stream where the answer has them. The JSON answers, error envelopes
 * included, go through Response::json, so they share one serialisation.
 */
#include "http/response.hpp"

#include <nlohmann/json.hpp>

namespace tuvo::http {

Response Response::json(int status, const nlohmann::json& value) {
  Response r;
  r.status = status;
  r.headers.set("Content-Type", "application/json");
  // Invalid UTF-8 in a string is replaced, so it cannot make dump() throw while an answer is being
  // built.
  r.body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return r;
}

Response Response::ok() { return json(200, nlohmann::json{{"ok", true}}); }

Response Response::no_content() {
  Response r;
  r.status = 204;
  return r;
}

Response Response::text(int status, std::string content_type, std::string body) {
  Response r;
  r.status = status;
  r.headers.set("Content-Type", std::move(content_type));
  r.body = std::move(body);
  return r;
}

Response Response::event_stream(std::shared_ptr<StreamProducer> producer) {
  Response r;
  r.status = 200;
  r.headers.set("Content-Type", "text/event-stream");
  r.headers.set("Cache-Control", "no-cache");
  // Asks a proxy that honours this header not to buffer, so events are passed on as they are
  // written.
  r.headers.set("X-Accel-Buffering", "no");
  r.stream = std::move(producer);
  return r;
}

Response error_response(int status, std::string_view code, std::string_view message,
                        const nlohmann::json& details) {
  return Response::json(
      status,
      nlohmann::json{{"error", {{"code", code}, {"message", message}, {"details", details}}}});
}

Response error_response(int status, std::string_view code, std::string_view message) {
  // The nullptr becomes JSON null, so the envelope has a `details` key even when there are none.
  return error_response(status, code, message, nullptr);
}

}  // namespace tuvo::http
