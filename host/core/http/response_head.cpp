/*
 * Parses raw header lines, one per call, into lower-case names and trimmed values. The list itself
 * is the only state between calls: a status line empties it and a folded line extends its last
 * entry. Lines must therefore be added in the order they arrived.
 */
#include "http/response_head.hpp"

namespace tuvo::http {
namespace {

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

void ResponseHead::add_line(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    headers_.clear();
    return;
  }
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    // An obsolete folded continuation of the previous header's value.
    const auto more = trim_ows(line);
    if (!headers_.empty() && !more.empty()) {
      headers_.back().value += ' ';
      headers_.back().value += more;
    }
    return;
  }
  const auto colon = line.find(':');
  // The "\r\n" that ends a header block has no colon and is dropped here.
  if (colon == std::string_view::npos || colon == 0) return;  // blank line or junk
  headers_.push_back(
      Header{lower_case(line.substr(0, colon)), std::string(trim_ows(line.substr(colon + 1)))});
}

// Compares exactly, so `name` must be lower case. Repeated headers stay separate, as Set-Cookie
// values cannot be joined.
std::vector<std::string> ResponseHead::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& header : headers_) {
    if (header.name == name) out.push_back(header.value);
  }
  return out;
}

}  // namespace tuvo::http
