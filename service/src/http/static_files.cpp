/*
 * Turns a GET or HEAD request into a file from one folder or into the index page. serve picks the
 * path: resolve maps it to a real file under root_, and file_response chooses a plain or
 * precompressed body and sets the caching headers. The constructor fixes root_ once and the const
 * methods only read it.
 */
#include "http/static_files.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "http/content_coding.hpp"
#include "http/mime.hpp"
#include "http/url.hpp"

namespace tuvo::http {

namespace fs = std::filesystem;

StaticFiles::StaticFiles(const fs::path& root) {
  std::error_code ec;
  // Links in the root are resolved here because resolve compares real paths with root_ by text
  // alone; an unresolved root would make files inside it look outside.
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_)) {
    throw std::runtime_error("the interface folder " + root.string() + " does not exist");
  }
}

std::optional<fs::path> StaticFiles::resolve(std::string_view path) const {
  fs::path candidate = root_;
  for (const auto raw : split_path(path)) {
    // Decoding comes after splitting, so %2F can't add a segment unseen: it shows up as a slash
    // inside one and is refused below.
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
  // With root_ /srv/ui, a link leading to /srv/x gives ../x and is refused.
  if (rel.empty() || rel.native().starts_with("..")) return std::nullopt;
  return real;
}

namespace {

std::optional<std::string> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

bool is_coded_copy(const fs::path& file) {
  const auto ext = file.extension();
  return ext == ".br" || ext == ".gz";
}

}  // namespace

Response StaticFiles::file_response(const Request& request, const fs::path& file,
                                    bool immutable) const {
  const auto type = std::string(content_type_for(file.filename().string()));
  std::optional<std::string> body;
  std::optional<Coding> used;
  if (compressible_type(type)) {
    const auto accepted = request.header("accept-encoding");
    // Brotli preferred; gzip when the client takes only that, or only that copy was made.
    for (const auto c : {Coding::Brotli, Coding::Gzip}) {
      if (!accepted || !accepts(*accepted, c)) continue;
      auto copy = file;
      copy += c == Coding::Brotli ? ".br" : ".gz";
      std::error_code ec;
      if (!fs::is_regular_file(copy, ec)) continue;
      // A copy that can't be read leaves body empty, so the loop tries the next coding and then
      // the plain file.
      if ((body = read_file(copy))) {
        used = c;
        break;
      }
    }
  }
  if (!body) body = read_file(file);
  if (!body) return error_response(404, "NOT_FOUND", "Not found.");
  Response r = Response::text(200, type, std::move(*body));
  r.headers.set("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
  // Set for the plain body too, or a shared cache could hand one client's coding to another.
  if (compressible_type(type)) r.headers.set("Vary", "Accept-Encoding");
  if (used) r.headers.set("Content-Encoding", std::string(coding_name(*used)));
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
    // A coded copy asked for by name counts as not found: 404 under /assets/, the index page
    // elsewhere.
    if (auto file = resolve(path); file && !is_coded_copy(*file)) {
      return file_response(request, *file, asset);
    }
    // A missing bundle is an error, not the page: a script tag must not receive HTML.
    if (asset) return error_response(404, "NOT_FOUND", "Not found.");
  }
  const auto index = resolve("/index.html");
  if (!index) return error_response(404, "NOT_FOUND", "The interface is not built.");
  return file_response(request, *index, false);
}

}  // namespace tuvo::http
