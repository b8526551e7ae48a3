/*
 * Cleans and checks account inputs in stateless functions whose optional result means opposite
 * things: from normalize_email and clean_profile_text a value is the accepted text, from
 * password_problem it is the reason for refusal.
 */
#include "domain/accounts/account_rules.hpp"

#include "util/text.hpp"

namespace tuvo::domain {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<std::string> normalize_email(std::string_view email) {
  const auto trimmed = trim(email);
  if (trimmed.empty() || trimmed.size() > kMaxEmailLength) return std::nullopt;
  for (const char c : trimmed) {
    // The cast matters where char is signed: bytes of 0x80 and above would turn negative and be
    // refused as control characters.
    if (is_blank(c) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  const auto at = trimmed.find('@');
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  if (trimmed.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  const auto domain = trimmed.substr(at + 1);
  const auto dot = domain.rfind('.');
  // The last dot decides: "b.c" has it at 1 of 3 and passes, while "b." fails because 1 + 1 equals
  // the size.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return std::nullopt;
  return to_lower_ascii(trimmed);
}

std::optional<std::string> password_problem(std::string_view password, std::string_view label) {
  const std::string name(label);
  if (trim(password).empty()) return name + " cannot be blank or only spaces.";
  bool valid = true;
  // The lower limit counts characters, the upper one bytes. Text both short and malformed gets the
  // length message, since valid is read afterwards.
  if (utf8_length(password, &valid) < kMinPasswordLength) {
    return name + " must be at least 8 characters.";
  }
  if (!valid) return name + " must be valid text.";
  if (password.size() > kMaxPasswordBytes) return name + " must be at most 1024 bytes long.";
  return std::nullopt;
}

std::optional<std::string> clean_profile_text(std::string_view text) {
  const auto trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace tuvo::domain
