#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cookies/cookie_jar.hpp"

namespace tuvo::cookies {

inline constexpr const char* kJarFileName = "tuvo-cookies.json";

// The cookie in Set-Cookie syntax as the jar file's "raw_cookie" holds it.
std::string raw_cookie(const Cookie& cookie);

// One jar file line (without its line feed) and back. Reading gives nothing
// for a line that is not exactly one valid cookie object.
std::string cookie_to_line(const Cookie& cookie);
std::optional<Cookie> cookie_from_line(std::string_view line);

// A whole jar file's text: one line per cookie. Nothing when any line is
// invalid (including an empty line); cookies expired at `now` are skipped.
std::optional<CookieJar> parse_jar_text(std::string_view text, Instant now);

// The file's text for the persistent cookies of `jar` not expired at `now`.
std::string jar_text(const CookieJar& jar, Instant now);

// Reads the jar file; a missing, unreadable or invalid file gives an empty jar.
CookieJar load_jar_file(const std::filesystem::path& file, Instant now);

// Replaces the file with `text` through a private temporary file in the same
// directory and a rename, so the file is always whole and readable only by
// its owner. Returns false on any failure (the old file then stays).
bool write_jar_file(const std::filesystem::path& file, std::string_view text);

}  // namespace tuvo::cookies
