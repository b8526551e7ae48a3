#pragma once
// One line per answered request: instant, method, path (never the query), status, duration.
// Cookies, bodies and headers are never written.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace tuvo::http {

class AccessLog {
 public:
  // `out` is null to switch the log off.
  explicit AccessLog(std::FILE* out) : out_(out) {}

  void record(std::string_view method, std::string_view path, int status,
              std::chrono::microseconds duration);

 private:
  std::FILE* out_;
  std::mutex mutex_;
};

}  // namespace tuvo::http
