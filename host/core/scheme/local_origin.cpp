/*
 * Gives the bare local origin a root path, keeping its query or fragment.
 */
#include "scheme/local_origin.hpp"

namespace tuvo::scheme {

std::optional<std::string> with_root_path(std::string_view uri) {
  if (!uri.starts_with(kOrigin)) return std::nullopt;
  const std::string_view rest = uri.substr(kOrigin.size());
  if (!rest.empty() && rest.front() != '?' && rest.front() != '#') return std::nullopt;
  std::string rooted(kOrigin);
  rooted += '/';
  rooted += rest;
  return rooted;
}

}  // namespace tuvo::scheme
