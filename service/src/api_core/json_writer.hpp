#pragma once
// A small append-only JSON writer for the large task reads (a list of a thousand tasks), where
// building a DOM first costs more than the query. Callers write well-formed sequences; commas are
// placed automatically.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::api {

class JsonWriter {
 public:
  explicit JsonWriter(std::size_t reserve = 256) { buffer_.resize(reserve < 16 ? 16 : reserve); }

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  // A field name; it is written as given (names are the records' own, never escaped).
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view value);
  JsonWriter& string_or_null(const std::optional<std::string>& value);
  JsonWriter& integer(long long value);
  // Whole numbers are written without a fraction; others in their shortest exact form.
  JsonWriter& number(double value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();
  // Already-serialised JSON (a stored array or object), written as it is.
  JsonWriter& raw(std::string_view json);

  std::string take() {
    buffer_.resize(length_);
    length_ = 0;
    return std::move(buffer_);
  }

 private:
  void separate() {
    if (needs_comma_) put(',');
    needs_comma_ = true;
  }
  // Room for `n` more bytes; the buffer grows by doubling.
  char* room(std::size_t n) {
    if (length_ + n > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, length_ + n));
    return buffer_.data() + length_;
  }
  void put(const char* data, std::size_t n) {
    std::memcpy(room(n), data, n);
    length_ += n;
  }
  void put(std::string_view text) { put(text.data(), text.size()); }
  void put(char c) {
    *room(1) = c;
    ++length_;
  }

  std::string buffer_;  // written up to length_
  std::size_t length_ = 0;
  bool needs_comma_ = false;
};

}  // namespace tuvo::api
