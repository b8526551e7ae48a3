/*
 * Checks and tidies what a person enters for an account: e-mail address, password, display name
 * and bio. Each public function returns an optional, but its emptiness means different things: a
 * refused address, an empty profile text, or a password with nothing wrong. The password check
 * stops at its first failing rule, so the order of the rules decides which message is shown. Its
 * last step walks the text one code point at a time.
 */
#include "domain/accounts/account_rules.hpp"

#include "util/text.hpp"

namespace tuvo::domain {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Decodes the UTF-8 code point at `i` and moves past it; nothing when the text is not UTF-8 there.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
  // The caller must pass an `i` below text.size(); this read is not checked.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    extra = 3;
  } else {
    return std::nullopt;
  }
  // The last continuation byte must exist: a three-byte lead at index 5 of a 7-byte text would
  // need index 7, so it is refused.
  if (i + extra >= text.size() && extra > 0) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// C0 and C1 control characters and DEL.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters that show as empty space (Unicode's White_Space, plus zero-width ones).
bool is_unicode_blank(char32_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         c == 0x180E || (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::optional<std::string> normalize_email(std::string_view email) {
  const auto trimmed = trim(email);
  if (trimmed.empty() || trimmed.size() > kMaxEmailLength) return std::nullopt;
  for (const char c : trimmed) {
    if (is_blank(c) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  const auto at = trimmed.find('@');
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  if (trimmed.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  const auto domain = trimmed.substr(at + 1);
  const auto dot = domain.rfind('.');
  // Refuses "localhost" (no dot), ".com" (its last dot comes first) and "example.com." (its last
  // dot ends it).
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return std::nullopt;
  return to_lower_ascii(trimmed);
}

std::optional<std::string> password_problem(std::string_view password, std::string_view label) {
  const std::string name(label);
  if (trim(password).empty()) return name + " cannot be blank or only spaces.";
  bool valid = true;
  // Length is tested before validity, so a short text that is also malformed gets the length
  // message.
  if (utf8_length(password, &valid) < kMinPasswordLength) {
    return name + " must be at least 8 characters.";
  }
  if (!valid) return name + " must be valid text.";
  if (password.size() > kMaxPasswordBytes) return name + " must be at most 1024 bytes long.";
  bool all_blank = true;
  // No increment here: next_code_point moves `i` past what it read, and a failure returns at once.
  for (std::size_t i = 0; i < password.size();) {
    const auto c = next_code_point(password, i);
    if (!c) return name + " must be valid text.";
    if (is_control(*c)) return name + " cannot contain control characters.";
    // One visible character is enough. Eight U+3000 spaces meet the length rule but leave
    // all_blank true.
    if (!is_unicode_blank(*c)) all_blank = false;
  }
  if (all_blank) return name + " cannot be blank or only spaces.";
  return std::nullopt;
}

std::optional<std::string> clean_profile_text(std::string_view text) {
  const auto trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace tuvo::domain
