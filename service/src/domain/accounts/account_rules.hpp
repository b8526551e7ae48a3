#pragma once
// The rules an account's inputs must satisfy, with the messages shown to the person.
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain {

inline constexpr std::size_t kMinPasswordLength = 8;
inline constexpr std::size_t kMaxPasswordBytes = 1024;
inline constexpr std::size_t kMaxEmailLength = 254;
inline constexpr std::size_t kMaxDisplayNameLength = 80;
inline constexpr std::size_t kMaxBioLength = 500;

// The address trimmed and lower-cased when it is one run without blanks or "@", one "@", and a
// domain with a dot between non-empty runs; nothing otherwise.
std::optional<std::string> normalize_email(std::string_view email);

// The message to show when a new password is unacceptable, nothing when it is fine: too short or
// long, not UTF-8, holding control characters, or only blanks (Unicode's too). `label` names the
// field in the message ("Password must be at least 8 characters."). Common passwords are
// auth::is_common_password's to find.
std::optional<std::string> password_problem(std::string_view password,
                                            std::string_view label = "Password");

// Display name or bio as stored: trimmed, null when empty.
std::optional<std::string> clean_profile_text(std::string_view text);

}  // namespace tuvo::domain
