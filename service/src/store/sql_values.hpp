#pragma once
// Nullable values for SOCI 4.0, which has no std::optional support: a value with its indicator.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

// A nullable column read with `into(column.value, column.ind)`.
struct NullableText {
  std::string value;
  soci::indicator ind = soci::i_null;
  std::optional<std::string> get() const {
    return ind == soci::i_ok ? std::optional<std::string>(value) : std::nullopt;
  }
};

// A nullable bound parameter used with `use(param.value, param.ind)`.
struct NullableParam {
  explicit NullableParam(const std::optional<std::string>& v)
      : value(v.value_or(std::string())), ind(v ? soci::i_ok : soci::i_null) {}
  std::string value;
  soci::indicator ind;
};

}  // namespace tuvo::store
