/*
 * Chooses a MIME type in two stages, a binary search of a constant table by file extension and
 * then a look at the content. The content stage tries binary signatures, then markup, then control
 * bytes, and ends in a generic text or binary type, so it never comes back empty. The results are
 * views of string literals, so callers may keep them without owning anything.
 */
#include "scheme/mime_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tuvo::scheme {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Sorted by extension for binary search.
constexpr std::array kByExtension{
    Pair{"avif", "image/avif"},
    Pair{"bmp", "image/bmp"},
    Pair{"cjs", "text/javascript"},
    Pair{"css", "text/css"},
    Pair{"csv", "text/csv"},
    Pair{"eot", "application/vnd.ms-fontobject"},
    Pair{"gif", "image/gif"},
    Pair{"htm", "text/html"},
    Pair{"html", "text/html"},
    Pair{"icns", "image/icns"},
    Pair{"ico", "image/x-icon"},
    Pair{"jpeg", "image/jpeg"},
    Pair{"jpg", "image/jpeg"},
    Pair{"js", "text/javascript"},
    Pair{"json", "application/json"},
    Pair{"m4a", "audio/mp4"},
    Pair{"map", "application/json"},
    Pair{"md", "text/markdown"},
    Pair{"mjs", "text/javascript"},
    Pair{"mp3", "audio/mpeg"},
    Pair{"mp4", "video/mp4"},
    Pair{"oga", "audio/ogg"},
    Pair{"ogg", "audio/ogg"},
    Pair{"otf", "font/otf"},
    Pair{"pdf", "application/pdf"},
    Pair{"png", "image/png"},
    Pair{"svg", "image/svg+xml"},
    Pair{"ttf", "font/ttf"},
    Pair{"txt", "text/plain"},
    Pair{"wasm", "application/wasm"},
    Pair{"wav", "audio/wav"},
    Pair{"webm", "video/webm"},
    Pair{"webmanifest", "application/manifest+json"},
    Pair{"webp", "image/webp"},
    Pair{"woff", "font/woff"},
    Pair{"woff2", "font/woff2"},
    Pair{"xml", "application/xml"},
};

// The comparison is strict, so a duplicate extension fails as well as a misplaced one.
constexpr bool sorted_by_extension() {
  for (std::size_t i = 1; i < kByExtension.size(); ++i) {
    if (!(kByExtension[i - 1].first < kByExtension[i].first)) return false;
  }
  return true;
}
// A table entry added out of order stops the build here, where it would otherwise make the binary
// search miss extensions.
static_assert(sorted_by_extension());

bool starts_with(std::span<const std::uint8_t> content, std::string_view prefix,
                 std::size_t at = 0) {
  if (content.size() < at + prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), content.begin() + static_cast<long>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Only the content is lowered, so prefix must be given in lower case.
bool starts_with_ignoring_case(std::span<const std::uint8_t> content, std::size_t at,
                               std::string_view prefix) {
  if (content.size() < at + prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(content[at + i]) != prefix[i]) return false;
  }
  return true;
}

// Looks past a UTF-8 byte order mark and leading white space for an opening tag. Returns an empty
// view when the content does not start like markup.
std::string_view sniff_markup(std::span<const std::uint8_t> content) {
  std::size_t at = 0;
  if (starts_with(content, "\xEF\xBB\xBF")) at = 3;
  while (at < content.size() && std::isspace(content[at])) ++at;
  if (starts_with_ignoring_case(content, at, "<!doctype html") ||
      starts_with_ignoring_case(content, at, "<html")) {
    return "text/html";
  }
  if (starts_with_ignoring_case(content, at, "<svg")) return "image/svg+xml";
  // An SVG that begins with an XML declaration is reported as application/xml, because only the
  // first tag is looked at.
  if (starts_with_ignoring_case(content, at, "<?xml")) return "application/xml";
  return {};
}

// Tab, line feed, form feed, carriage return and escape (0x1B) are let through, since text may
// hold them. Only the first 1024 bytes count, and empty content is not binary.
bool looks_binary(std::span<const std::uint8_t> content) {
  const auto head = content.first(std::min<std::size_t>(content.size(), 1024));
  return std::any_of(head.begin(), head.end(), [](std::uint8_t b) {
    return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F);
  });
}

}  // namespace

std::string_view mime_type_for_extension(std::string_view extension) noexcept {
  char lowered[16];
  // The fixed buffer avoids an allocation in a noexcept function. Nothing is lost by the limit of
  // 16, as the longest extension in the table, "webmanifest", has 11 characters.
  if (extension.empty() || extension.size() > sizeof lowered) return {};
  for (std::size_t i = 0; i < extension.size(); ++i) {
    lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(extension[i])));
  }
  const std::string_view key(lowered, extension.size());
  const auto found =
      std::lower_bound(kByExtension.begin(), kByExtension.end(), key,
                       [](const Pair& p, std::string_view k) { return p.first < k; });
  // lower_bound gives the first entry not less than the key, which need not be equal: "jsx" lands
  // on "m4a".
  if (found == kByExtension.end() || found->first != key) return {};
  return found->second;
}

std::string_view sniff_mime_type(std::span<const std::uint8_t> content) noexcept {
  if (starts_with(content, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with(content, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with(content, "GIF87a") || starts_with(content, "GIF89a")) return "image/gif";
  // In a RIFF file bytes 4 to 7 hold the size, so the format name starts at byte 8.
  if (starts_with(content, "RIFF") && starts_with(content, "WEBP", 8)) return "image/webp";
  if (starts_with(content, "RIFF") && starts_with(content, "WAVE", 8)) return "audio/wav";
  if (starts_with(content, "%PDF-")) return "application/pdf";
  if (starts_with(content, "wOFF")) return "font/woff";
  if (starts_with(content, "wOF2")) return "font/woff2";
  // The file's first box begins with a four-byte size, which puts "ftyp" at byte 4.
  if (starts_with(content, "ftyp", 4)) return "video/mp4";
  if (starts_with(content, "ID3")) return "audio/mpeg";
  if (starts_with(content, "OggS")) return "audio/ogg";
  // The explicit length is needed because of the leading zero byte. Without it the prefix would be
  // empty and match any content.
  if (starts_with(content, std::string_view("\0asm", 4))) return "application/wasm";
  if (const auto markup = sniff_markup(content); !markup.empty()) return markup;
  return looks_binary(content) ? "application/octet-stream" : "text/plain";
}

std::string_view mime_type_for(std::string_view path,
                               std::span<const std::uint8_t> content) noexcept {
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A leading dot is not an extension, so ".json" is judged by its content. A name ending in a dot
  // yields an empty extension and also falls through to the content.
  if (dot != std::string_view::npos && dot > 0) {
    if (const auto known = mime_type_for_extension(name.substr(dot + 1)); !known.empty()) {
      return known;
    }
  }
  return sniff_mime_type(content);
}

bool is_text_type(std::string_view mime_type) noexcept {
  return mime_type.starts_with("text/") || mime_type == "application/json" ||
         mime_type == "application/manifest+json" || mime_type == "application/xml" ||
         mime_type == "image/svg+xml";
}

}  // namespace tuvo::scheme
