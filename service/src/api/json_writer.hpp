#pragma once
// A small append-only JSON writer for the large task reads (a list of a thousand tasks), where
// building a DOM first costs more than the query. Callers write well-formed sequences; commas are
// placed automatically.
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::api {

class JsonWriter {
 public:
  explicit JsonWriter(std::size_t reserve = 0) { out_.reserve(reserve); }

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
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

  std::string take() { return std::move(out_); }

 private:
  void separate();
  std::string out_;
  bool needs_comma_ = false;
};

}  // namespace tuvo::api
