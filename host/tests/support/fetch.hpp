#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "http/transport.hpp"
#include "temp_dir.hpp"

namespace tuvo::testing {

// Runs one request through `transport` and waits for its end. A request that
// never ends fails the test after a minute instead of hanging it.
inline http::Result<http::Response> fetch(http::Transport& transport, http::Request request) {
  auto promise = std::make_shared<std::promise<http::Result<http::Response>>>();
  auto future = promise->get_future();
  transport.submit(std::move(request), [promise](http::Result<http::Response> result) {
    promise->set_value(std::move(result));
  });
  if (future.wait_for(std::chrono::seconds{60}) != std::future_status::ready) {
    return http::Failure{"test: no answer within a minute"};
  }
  return future.get();
}

inline http::Request get(std::string url) { return http::Request{"GET", std::move(url), {}, {}}; }

// A transport whose jar file lives in a private temporary directory.
class TransportFixture {
 public:
  TransportFixture() { restart(); }

  [[nodiscard]] std::filesystem::path jar_file() const { return dir_.path() / "tuvo-cookies.json"; }

  // A new client built from the jar file, as at the next start of the program.
  void restart() {
    transport_.reset();
    transport_ = std::make_unique<http::Transport>(cookies::CookieStore::open(jar_file()));
  }

  http::Transport& transport() { return *transport_; }
  http::Result<http::Response> fetch(http::Request request) {
    return testing::fetch(*transport_, std::move(request));
  }

 private:
  TempDir dir_;
  std::unique_ptr<http::Transport> transport_;
};

}  // namespace tuvo::testing
