#pragma once

#include <memory>

#include "cookies/cookie_store.hpp"
#include "http/transfer.hpp"

namespace tuvo::http {

// The process's HTTP client: one libcurl multi handle (so one connection
// pool) driven by one transport thread, any number of requests in flight.
// Redirects are followed here rather than inside libcurl so that every hop
// sends the jar's cookies and stores the ones it sets. After each complete
// response the jar file is rewritten before the handler runs.
class Transport {
 public:
  // Throws std::runtime_error when libcurl cannot be set up.
  explicit Transport(std::shared_ptr<cookies::CookieStore> jar);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;
  Transport(Transport&&) = delete;
  Transport& operator=(Transport&&) = delete;

  // Starts `request`; `done` runs exactly once, on the transport thread (or
  // at once on the caller's thread when the request is invalid).
  void submit(Request request, ResponseHandler done);

  [[nodiscard]] cookies::CookieStore& jar() const;

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace tuvo::http
