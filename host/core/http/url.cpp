/*
 * Turns URL text into a Url with its scheme, host, port and path, plus the full text as libcurl
 * writes it. parse_url escapes the input, lets libcurl's URL parser split it, then reads each part
 * back and checks it. Callers' URLs and redirect targets both take this route, so both are limited
 * to http and https.
 */
#include "http/url.hpp"

#include <curl/curl.h>

#include <initializer_list>
#include <memory>

#include "http/message_rules.hpp"

namespace tuvo::http {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// Owns a string allocated by libcurl, which has to be released with curl_free. Copying is deleted
// so that it is not freed twice.
struct CurlString {
  char* text = nullptr;
  CurlString() = default;
  CurlString(const CurlString&) = delete;
  CurlString& operator=(const CurlString&) = delete;
  CurlString(CurlString&&) = delete;
  CurlString& operator=(CurlString&&) = delete;
  ~CurlString() { curl_free(text); }
};

// Builds a message piece by piece (GCC 12 warns falsely about chains of +).
std::string message(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (auto piece : pieces) out.append(piece);
  return out;
}

// On failure `out` keeps its previous content, so callers must test the result or start from an
// empty string.
bool get_part(CURLU* handle, CURLUPart part, unsigned flags, std::string& out) {
  CurlString value;
  if (curl_url_get(handle, part, &value.text, flags) != CURLUE_OK || value.text == nullptr) {
    return false;
  }
  out = value.text;
  return true;
}

// "%" is not in the set, so an existing "%20" stays as it is instead of becoming "%2520".
bool needs_escape(unsigned char byte) {
  return byte <= 0x20 || byte >= 0x7F || byte == '"' || byte == '<' || byte == '>' || byte == '`' ||
         byte == '{' || byte == '}';
}

}  // namespace

std::string escape_url_text(std::string_view text) {
  // Surrounding spaces and control characters go; tabs and line breaks
  // inside are dropped, as browsers do.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  const auto authority = text.find("://");
  const auto path_start =
      authority == std::string_view::npos ? 0 : text.find_first_of("/?#", authority + 3);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\t' || byte == '\n' || byte == '\r') continue;
    if (path_start != std::string_view::npos && i >= path_start && needs_escape(byte)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      // Works per byte: the high four bits, then the low four, so the UTF-8 pair 0xC3 0xA9 becomes
      // "%C3%A9".
      out += kHex[byte >> 4U];
      out += kHex[byte & 0xFU];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

Result<Url> parse_url(std::string_view text) {
  const UrlHandle handle(curl_url());
  if (!handle) return Failure{"out of memory"};
  const std::string input = escape_url_text(text);
  // The flag lets schemes libcurl does not support through the parser, so they reach the scheme
  // check below and get its clearer message.
  const CURLUcode rc =
      curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    return Failure{message({"invalid URL ", input, ": ", curl_url_strerror(rc)})};
  }
  Url url;
  if (!get_part(handle.get(), CURLUPART_SCHEME, 0, url.scheme)) {
    return Failure{message({"invalid URL ", input, ": no scheme"})};
  }
  url.scheme = lower_case(url.scheme);
  if (url.scheme != "http" && url.scheme != "https") {
    return Failure{message({"URL scheme is not allowed: ", url.scheme})};
  }
  if (!get_part(handle.get(), CURLUPART_HOST, 0, url.host) || url.host.empty()) {
    return Failure{message({"invalid URL ", input, ": no host"})};
  }
  url.host = lower_case(url.host);
  get_part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, url.port);
  if (!get_part(handle.get(), CURLUPART_PATH, 0, url.path)) url.path.clear();
  if (url.path.empty()) url.path.push_back('/');
  if (!get_part(handle.get(), CURLUPART_URL, 0, url.text)) {
    return Failure{message({"invalid URL ", input})};
  }
  return url;
}

}  // namespace tuvo::http
