/*
 * Provides trimming, ASCII case folding and UTF-8 counting that do not depend on the locale. Case
 * folding touches A to Z alone, so the bytes of multi-byte characters pass through unchanged.
 */
#include "util/text.hpp"

namespace tuvo {

// The result is a view into the caller's buffer, which must outlive it; text made of blanks comes
// back empty.
std::string_view trim(std::string_view text) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool starts_with_icase(std::string_view text, std::string_view prefix) {
  // The length check comes first so that a short text fails before the slice is compared; an empty
  // prefix matches.
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

// Steps from lead byte to lead byte, so "é" (c3 a9) is two bytes but counts once. Counting goes on
// after a bad sequence, so a number comes back either way.
std::size_t utf8_length(std::string_view text, bool* valid) {
  std::size_t count = 0;
  bool ok = true;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
    } else if (c >= 0xe0) {
      len = 3;
    } else if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
    } else if (c >= 0x80) {
      ok = false;
    }
    // A sequence cut off by the end of the text is shortened to what is left, which keeps the loop
    // below inside the buffer.
    if (i + len > text.size()) {
      ok = false;
      len = text.size() - i;
    }
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) ok = false;
    }
    i += len;
    ++count;
  }
  if (valid != nullptr) *valid = ok;
  return count;
}

}  // namespace tuvo
