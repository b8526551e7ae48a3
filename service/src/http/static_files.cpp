/*
 * Answers GET and HEAD requests with files from one folder, read into memory whole. serve() checks
 * the method and asks resolve() to turn the URL path into a real file; file_response() then reads
 * it and sets the caching header. A path that resolves to nothing falls back to index.html, except
 * under /assets/. The only state is root_, fixed at construction.
 */
#include "http/static_files.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "http/mime.hpp"
#include "http/url.hpp"

namespace tuvo::http {

namespace fs = std::filesystem;

StaticFiles::StaticFiles(const fs::path& root) {
  std::error_code ec;
  // resolve() compares canonical paths with root_ by their text, so root_ must be canonical too,
  // or a linked folder would seem to contain none of its files.
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_)) {
    throw std::runtime_error("the interface folder " + root.string() + " does not exist");
  }
}

std::optional<fs::path> StaticFiles::resolve(std::string_view path) const {
  fs::path candidate = root_;
  for (const auto raw : split_path(path)) {
    // Decoding follows splitting, so "a%2Fb" is one segment that now contains a slash and is
    // refused below.
    const auto segment = percent_decode(raw);
    if (!segment || segment->empty()) return std::nullopt;
    if (*segment == "." || *segment == ".." || segment->front() == '.') return std::nullopt;
    if (segment->find('/') != std::string::npos || segment->find('\\') != std::string::npos) {
      return std::nullopt;
    }
    candidate /= *segment;
  }
  std::error_code ec;
  const auto real = fs::canonical(candidate, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  // The file must still be inside the folder once links are followed.
  const auto rel = real.lexically_relative(root_);
  if (rel.empty() || rel.native().starts_with("..")) return std::nullopt;
  return real;
}

Response StaticFiles::file_response(const fs::path& file, bool immutable) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error_response(404, "NOT_FOUND", "Not found.");
  std::ostringstream content;
  content << in.rdbuf();
  Response r =
      Response::text(200, std::string(content_type_for(file.filename().string())), content.str());
  r.headers.set("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
  return r;
}

Response StaticFiles::serve(const Request& request) const {
  if (request.method != Method::Get && request.method != Method::Head) {
    Response r = error_response(405, "METHOD_NOT_ALLOWED", "This address only answers GET.");
    r.headers.set("Allow", "GET, HEAD");
    return r;
  }
  const std::string_view path = request.path;
  const bool asset = path.starts_with("/assets/");
  if (path != "/" && path != "/index.html") {
    if (auto file = resolve(path)) return file_response(*file, asset);
    // A missing bundle is an error, not the page: a script tag must not receive HTML.
    if (asset) return error_response(404, "NOT_FOUND", "Not found.");
  }
  const auto index = resolve("/index.html");
  if (!index) return error_response(404, "NOT_FOUND", "The interface is not built.");
  return file_response(*index, false);
}

}  // namespace tuvo::http
