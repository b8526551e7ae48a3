#pragma once
// What the HTTP server asks of the application: how large a body a request line may carry, and
// the answer to a whole request.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "http/request.hpp"
#include "http/response.hpp"

namespace tuvo::http {

class RequestHandler {
 public:
  using Completion = std::function<void(Response)>;
  virtual ~RequestHandler() = default;

  // Decided from the request line before the body is read; a larger body is answered with 413.
  virtual std::size_t body_limit(Method method, std::string_view path) const = 0;
  // The message of that 413 answer; empty for the server's own.
  virtual std::string too_large_message(Method, std::string_view) const { return {}; }

  // Produces the answer on any thread, now or later; calls `done` exactly once.
  virtual void handle(Request request, Completion done) = 0;
};

}  // namespace tuvo::http
