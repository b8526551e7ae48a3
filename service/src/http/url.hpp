#pragma once
// Percent-decoding and query strings.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tuvo::http {

// Decodes %XX escapes; with `plus_is_space`, "+" becomes a blank (form encoding, used by queries).
// Answers nothing for a malformed escape or a decoded NUL byte.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space = false);

// Encodes everything except unreserved characters (letters, digits, - _ . ~).
std::string percent_encode(std::string_view text);

using QueryParams = std::vector<std::pair<std::string, std::string>>;
// Splits "a=1&b=x%20y" into decoded pairs; malformed pieces are skipped.
QueryParams parse_query(std::string_view query);
std::optional<std::string> query_value(const QueryParams& params, std::string_view key);

// Splits a path ("/a/b/") into its raw (still encoded) segments, dropping empty ones.
std::vector<std::string_view> split_path(std::string_view path);

}  // namespace tuvo::http
