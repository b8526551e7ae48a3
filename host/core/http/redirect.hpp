#pragma once

#include <optional>
#include <string>

#include "http/message_rules.hpp"
#include "http/url.hpp"

namespace tuvo::http {

inline constexpr int kMaxRedirects = 10;

// One request as it goes out on one hop of a redirect chain.
struct Hop {
  std::string method;
  Url url;
  Headers headers;
  std::optional<std::string> body;
};

bool is_redirect_status(long status);

// The request for the next hop after a redirect `status` pointing at `to`:
// 303 turns anything but HEAD into a GET without body, 301 and 302 turn a
// POST into one, 307 and 308 keep method and body. A dropped body takes its
// content headers with it; credentials the caller set are not carried to
// another origin.
Hop redirected_hop(const Hop& from, long status, Url to);

}  // namespace tuvo::http
