/*
 * Maps a file name's extension to a Content-Type through a fixed table, ignoring case.
 */
#include "http/mime.hpp"

#include <array>
#include <utility>

#include "util/text.hpp"

namespace tuvo::http {

std::string_view content_type_for(std::string_view file_name) {
  // The entry count is part of the type, so adding a row means raising it. The views refer to
  // string literals, so the returned one stays valid for the whole run.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 27> types{{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".avif", "image/avif"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".m4a", "audio/mp4"},
      {".mp3", "audio/mpeg"},
      {".wasm", "application/wasm"},
      {".pdf", "application/pdf"},
      {".command", "application/octet-stream"},
  }};
  // Only the last dot counts: "app.min.js" is looked up as ".js", while "archive.tar.gz" becomes
  // ".gz", which has no row and gets the default.
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  // The dot is kept because the table's keys include it.
  const auto ext = file_name.substr(dot);
  for (const auto& [e, type] : types) {
    if (iequals(e, ext)) return type;
  }
  return "application/octet-stream";
}

}  // namespace tuvo::http
