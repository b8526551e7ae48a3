/*
 * A linear scan checks nesting before the parser builds anything, so input that is too deep is
 * reported as `TooDeep` even if it is also malformed.
 */
#include "util/bounded_json.hpp"

namespace tuvo {

bool json_nesting_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // A backslash at the very end moves `i` past the size, which simply ends the loop.
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        // With a limit of 2, "[[]]" passes and "[[[" fails at its third bracket.
        if (++depth > max_depth) return false;
        break;
      case ']':
      case '}':
        // The depth is unsigned, so a stray closing bracket at 0 must not wrap it round; the
        // parser rejects such text later.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

BoundedJson parse_bounded_json(std::string_view text, std::size_t max_depth) {
  BoundedJson out;
  if (!json_nesting_within(text, max_depth)) {
    out.error = JsonParseError::TooDeep;
    return out;
  }
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    out.error = JsonParseError::Malformed;
    return out;
  }
  out.value = std::move(value);
  return out;
}

}  // namespace tuvo
