/*
 * Builds JSON text by appending to one string, with a single flag that says whether the next value
 * needs a comma. Values call separate() first; opening a container or writing a key clears the
 * flag, closing a container sets it. Nesting isn't checked, so callers must pair begin and end and
 * write a key before each object value.
 */
#include "api/json_writer.hpp"

#include <charconv>
#include <cmath>

namespace tuvo::api {

void JsonWriter::separate() {
  if (needs_comma_) out_ += ',';
  needs_comma_ = true;
}

JsonWriter& JsonWriter::begin_object() {
  separate();
  out_ += '{';
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  out_ += '}';
  needs_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  separate();
  out_ += '[';
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  out_ += ']';
  needs_comma_ = true;
  return *this;
}

// The name passes through string(), which adds the comma and the escaping; clearing the flag then
// keeps a comma from following the colon.
JsonWriter& JsonWriter::key(std::string_view name) {
  string(name);
  out_ += ':';
  needs_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
  separate();
  out_ += '"';
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : value) {
    // Where char is signed, bytes of multi-byte UTF-8 would be negative and pass the c < 0x20 test
    // below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
        } else {
          out_ += ch;
        }
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::string_or_null(const std::optional<std::string>& value) {
  return value ? string(*value) : null();
}

JsonWriter& JsonWriter::integer(long long value) {
  separate();
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out_.append(buffer, end);
  return *this;
}

JsonWriter& JsonWriter::number(double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return null();
  // Whole values up to 2^53 are written as integers: 3.0 gives 3, 2.5 stays 2.5. The bound also
  // keeps the cast in range.
  if (std::nearbyint(value) == value && std::fabs(value) <= 9007199254740992.0) {
    return integer(static_cast<long long>(value));
  }
  separate();
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out_.append(buffer, end);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

// Nothing is escaped or checked: the text must be one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view json) {
  separate();
  out_ += json;
  return *this;
}

}  // namespace tuvo::api
