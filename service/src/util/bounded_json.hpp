#pragma once
// JSON from outside (request bodies, tokens, stored client values) is parsed with a bound on how
// deeply arrays and objects nest. Parsing itself would cope, but everything that walks a document
// afterwards (writing it back out, comparing, copying) recurses once per level, so a value nested
// tens of thousands of levels deep would exhaust a thread's stack.
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tuvo {

// Far deeper than anything the interface sends; deep enough for any hand-written document.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Whether no array or object in `text` opens more than `max_depth` levels deep. Linear, with no
// recursion; brackets inside strings do not count. Says nothing about whether `text` is JSON.
bool json_nesting_within(std::string_view text, std::size_t max_depth);

enum class JsonParseError { Malformed, TooDeep };

struct BoundedJson {
  std::optional<nlohmann::json> value;  // set on success
  JsonParseError error = JsonParseError::Malformed;
};

// Parses `text` when it is JSON nested at most `max_depth` levels deep.
BoundedJson parse_bounded_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace tuvo
