#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tuvo::scheme {

// The local scheme the interface is served from. Its origin is never the
// service's, which is how the interface knows it runs inside the host.
inline constexpr std::string_view kScheme = "tuvo";
inline constexpr std::string_view kHost = "localhost";
inline constexpr std::string_view kOrigin = "tuvo://localhost";
inline constexpr std::string_view kStartUrl = "tuvo://localhost/index.html";

// True when `uri` is a document of the local origin (tuvo://localhost or a
// path under it). Only such pages may invoke host commands.
[[nodiscard]] constexpr bool is_local_page(std::string_view uri) noexcept {
  if (!uri.starts_with(kOrigin)) return false;
  const std::string_view rest = uri.substr(kOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

// For the bare origin without a path ("tuvo://localhost", "tuvo://localhost?q"),
// the same address with the root path ("tuvo://localhost/", ...); otherwise
// nothing. The web view does not run document-start scripts on a document
// without a path, so such navigations are sent to the root instead.
[[nodiscard]] std::optional<std::string> with_root_path(std::string_view uri);

}  // namespace tuvo::scheme
