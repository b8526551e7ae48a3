/*
 * Decides which statuses are redirects and derives the request for the next hop. redirected_hop
 * copies the previous hop, then removes what the status or a change of origin rules out. The two
 * removals are independent, so one redirect can trigger both.
 */
#include "http/redirect.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tuvo::http {
namespace {

constexpr std::array<std::string_view, 5> kBodyHeaders = {
    "content-type", "content-length", "content-encoding", "content-language", "content-location"};
constexpr std::array<std::string_view, 3> kCredentialHeaders = {"authorization", "cookie",
                                                                "proxy-authorization"};

// Only the header's own name is lowered, so the entries of `names` must be lower case.
template <std::size_t N>
void drop_headers(Headers& headers, const std::array<std::string_view, N>& names) {
  std::erase_if(headers, [&](const Header& h) {
    const std::string name = lower_case(h.name);
    return std::find(names.begin(), names.end(), name) != names.end();
  });
}

}  // namespace

bool is_redirect_status(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Hop redirected_hop(const Hop& from, long status, Url to) {
  Hop next{from.method, std::move(to), from.headers, from.body};
  // A PUT answered with 302 stays a PUT with its body; answered with 303 it becomes a GET.
  const bool to_get = (status == 303 && from.method != "HEAD") ||
                      ((status == 301 || status == 302) && from.method == "POST");
  if (to_get) {
    next.method = "GET";
    next.body.reset();
    drop_headers(next.headers, kBodyHeaders);
  }
  if (!next.url.same_origin(from.url)) drop_headers(next.headers, kCredentialHeaders);
  return next;
}

}  // namespace tuvo::http
