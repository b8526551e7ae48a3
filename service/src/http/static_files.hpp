#pragma once
// Serves the built interface from a folder: files as they are, and index.html for every other
// path (the interface routes in the browser: "/settings", "/desktop-auth", ...). Hashed bundles
// under /assets/ are cached for a year (immutable); index.html is revalidated every time.
// Paths are decoded and checked segment by segment, and the resolved file must lie inside the
// folder, so "..", encoded slashes and symbolic links cannot reach outside it.
// The build writes brotli and gzip copies beside the files worth compressing ("x.js.br",
// "x.js.gz"); a client that accepts one of them gets it, with Content-Encoding and
// `Vary: Accept-Encoding`. Those copies are never served under their own names.
#include <filesystem>
#include <optional>
#include <string>

#include "http/request.hpp"
#include "http/response.hpp"

namespace tuvo::http {

class StaticFiles {
 public:
  // Throws std::runtime_error when `root` is not a folder.
  explicit StaticFiles(const std::filesystem::path& root);

  Response serve(const Request& request) const;

  // The file a request path maps to inside the folder, when it names an existing regular file.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;

 private:
  Response file_response(const Request& request, const std::filesystem::path& file,
                         bool immutable) const;

  std::filesystem::path root_;
};

}  // namespace tuvo::http
