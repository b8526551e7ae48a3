/*
 * Appends JSON text straight to one growing buffer. needs_comma_ is the only structural state: a
 * value writes a comma if one is due and makes the next one due, an opening bracket or a key
 * clears the flag, and a closing bracket sets it. Nesting is not checked, so callers must pair
 * brackets and write one value after each key.
 */
#include "api_core/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tuvo::api {

namespace {

// Whether any of the 8 bytes needs an escape (below 0x20, '"' or '\\'), by word arithmetic.
bool needs_escape(std::uint64_t word) {
  // Subtracting turns on the top bit of a byte that was too small, and "& ~v" drops bytes that had
  // it already, such as UTF-8 ones. XOR turns a matching character into a zero byte. A borrow can
  // mark a neighbouring byte wrongly, but only next to a real hit, so the yes or no stays right.
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  const auto zero_byte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t below_space = (word - ones * 0x20) & ~word & highs;
  return (below_space | zero_byte(word ^ (ones * '"')) | zero_byte(word ^ (ones * '\\'))) != 0;
}

}  // namespace

JsonWriter& JsonWriter::begin_object() {
  separate();
  put('{');
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  put('}');
  needs_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  separate();
  put('[');
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  put(']');
  needs_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  // Keys are the records' own field names: nothing to escape.
  if (needs_comma_) put(',');
  put('"');
  put(name);
  put("\":", 2);
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
  separate();
  put('"');
  static constexpr char kHex[] = "0123456789abcdef";
  // Runs of characters that need no escape are copied in one go.
  std::size_t run = 0;
  // Whole words are skipped until one needs an escape; the rest goes byte by byte. run stays 0
  // meanwhile, so the skipped part is still copied later.
  std::size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, value.data() + i, sizeof word);
    if (needs_escape(word)) break;
  }
  for (; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // For ab"c this copies ab at i = 2 and sets run to 3; the put() after the loop copies c.
    put(value.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        put("\\\"");
        break;
      case '\\':
        put("\\\\");
        break;
      case '\n':
        put("\\n");
        break;
      case '\r':
        put("\\r");
        break;
      case '\t':
        put("\\t");
        break;
      default:
        // Only bytes below 0x20 get here, so two hex digits suffice: 0x1F ends in 1f.
        put("\\u00");
        put(kHex[c >> 4]);
        put(kHex[c & 0xF]);
    }
  }
  put(value.data() + run, value.size() - run);
  put('"');
  return *this;
}

JsonWriter& JsonWriter::string_or_null(const std::optional<std::string>& value) {
  return value ? string(*value) : null();
}

JsonWriter& JsonWriter::integer(long long value) {
  separate();
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  put(buffer, static_cast<std::size_t>(end - buffer));
  return *this;
}

JsonWriter& JsonWriter::number(double value) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(value)) return null();
  // The bound is 2^53, up to which a double holds every whole number exactly; the cast cannot
  // overflow. 3.0 becomes 3, 2.5 goes on below.
  if (std::nearbyint(value) == value && std::fabs(value) <= 9007199254740992.0) {
    return integer(static_cast<long long>(value));
  }
  separate();
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  put(buffer, static_cast<std::size_t>(end - buffer));
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  separate();
  put(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  put("null");
  return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
  separate();
  // Must be one complete value, as nothing is checked.
  put(json);
  return *this;
}

}  // namespace tuvo::api
