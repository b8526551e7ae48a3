/*
 * Maps the path of a request to the key form used for asset lookup. The raw path loses its
 * trailing slash, is percent-decoded into bytes, and those bytes are then repaired into valid
 * UTF-8. That order matters because an escaped character is complete only after decoding:
 * "%E2%82%AC" becomes the three bytes of one character.
 */
#include "scheme/request_path.hpp"

#include <cstdint>
#include <optional>

namespace tuvo::scheme {
namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when the
// sequence is ill-formed; `subpart` receives the length of its maximal
// subpart (at least 1) in that case.
std::size_t well_formed_length(std::string_view s, std::size_t at, std::size_t& subpart) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  subpart = 1;
  if (lead < 0x80) return 1;
  std::size_t need = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // When the text ends early, subpart already covers the bytes accepted so far, so a cut-off E2
    // 82 is replaced as one unit.
    if (at + k >= s.size()) return 0;
    const std::uint8_t next = byte(at + k);
    // The narrowed range applies to the second byte only; later ones may be anything from 80 to
    // BF.
    const std::uint8_t lo = k == 1 ? low : 0x80;
    const std::uint8_t hi = k == 1 ? high : 0xBF;
    if (next < lo || next > hi) return 0;
    subpart = k + 1;
  }
  return need + 1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a final "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto hi = hex_value(text[i + 1]);
      const auto lo = hex_value(text[i + 2]);
      if (hi && lo) {
        out.push_back(static_cast<char>((*hi << 4) | *lo));
        // With the loop's own step this passes the whole escape. The decoded byte is not examined
        // again, so "%2541" gives "%41" and not "A".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t subpart = 1;
    const std::size_t length = well_formed_length(bytes, i, subpart);
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      i += subpart;
    }
  }
  return out;
}

std::string asset_path_for(std::string_view request_path) {
  // The slash goes before decoding, so an escaped one at the end ("a%2F") is kept.
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = to_valid_utf8(percent_decode(request_path));
  // A request for "/" is empty by now and ends up as "/index.html".
  if (path.empty()) path = "index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

}  // namespace tuvo::scheme
