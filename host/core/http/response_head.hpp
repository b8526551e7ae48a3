#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/message_rules.hpp"

namespace tuvo::http {

// Collects one response's header block from the raw lines libcurl hands
// over. A new status line (an interim 1xx response before the real one)
// starts the block again.
class ResponseHead {
 public:
  void add_line(std::string_view line);
  void clear() { headers_.clear(); }

  [[nodiscard]] const Headers& headers() const { return headers_; }
  [[nodiscard]] std::vector<std::string> values(std::string_view name) const;

 private:
  Headers headers_;
};

}  // namespace tuvo::http
