/*
 * Takes an HTTP request line apart until its query parameters are plain strings. The views that
 * request_target returns point into the caller's line, so that line must outlive them.
 * callback_parameters cuts the query into pieces first and passes each key and value to
 * decode_component, which returns owned text.
 */
#include "commands/social_login/callback_query.hpp"

#include "http/utf8_lossy.hpp"

namespace tuvo::commands::social {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view request_target(std::string_view line) {
  int piece = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    // In "GET /?state=ab HTTP/1.1" the first piece is the method and the second, "/?state=ab", is
    // returned.
    if (i > start && ++piece == 2) return line.substr(start, i - start);
  }
  return {};
}

std::string decode_component(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the byte for "A"; the loop's own ++i then steps past the last
      // digit.
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return http::utf8_lossy(bytes);
}

std::map<std::string, std::string> callback_parameters(std::string_view target) {
  std::map<std::string, std::string> out;
  const auto question = target.find('?');
  if (question == std::string_view::npos) return out;
  std::string_view query = target.substr(question + 1);
  query = query.substr(0, query.find('?'));
  while (true) {
    const auto amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    const auto eq = piece.find('=');
    const std::string_view key = piece.substr(0, eq);
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
    // Decoding comes after the splitting, so a "%26" inside a value becomes "&" without starting a
    // new parameter. A piece without "=" is stored with an empty value.
    out.insert_or_assign(decode_component(key), decode_component(value));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return out;
}

}  // namespace tuvo::commands::social
