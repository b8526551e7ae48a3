/*
 * Holds the character checks, case folding and header lookups that the HTTP code applies to
 * methods and headers. Everything works byte by byte without consulting the locale, so only A to Z
 * change case. page_headers combines these helpers to produce the list the page sees.
 */
#include "http/message_rules.hpp"

#include <algorithm>
#include <cstring>

namespace tuvo::http {

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return true;
    // strchr also matches the terminating NUL of the set, so without the zero test a NUL byte
    // would pass as a token character.
    return b != 0 && std::strchr("!#$%&'*+-.^_`|~", b) != nullptr;
  });
}

bool is_sendable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so a UTF-8 value can be sent. The cast matters: as a signed char
    // they would be negative and fall below 0x20.
    return (b < 0x20 && b != '\t') || b == 0x7F;
  });
}

bool is_printable_ascii(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == '\t' || (b >= 0x20 && b <= 0x7E);
  });
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && lower_case(a) == lower_case(b);
}

const Header* find_header(const Headers& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (equals_ignoring_case(header.name, name)) return &header;
  }
  return nullptr;
}

Headers page_headers(const Headers& response_headers) {
  Headers out;
  for (const auto& header : response_headers) {
    std::string name = lower_case(header.name);
    if (name == "content-length" || name == "content-encoding" || name == "transfer-encoding") {
      continue;
    }
    if (!is_printable_ascii(header.value)) continue;
    auto existing =
        std::find_if(out.begin(), out.end(), [&](const Header& h) { return h.name == name; });
    // For "A: 1", "B: 2", "a: 3" the result is a: 3, b: 2. An unprintable repeat was skipped
    // above, so it leaves the earlier value standing.
    if (existing != out.end()) {
      existing->value = header.value;
    } else {
      out.push_back(Header{std::move(name), header.value});
    }
  }
  return out;
}

}  // namespace tuvo::http
