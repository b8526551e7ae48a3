#pragma once
// Lenient reads of the fields of another application's JSON: a field of the wrong type counts as
// absent, ids may be strings or numbers, booleans may be 0 and 1.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tuvo::domain::imports::json_read {

inline const nlohmann::json* field(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A non-empty string.
inline std::optional<std::string> text(const nlohmann::json& object, std::string_view key) {
  const auto* v = field(object, key);
  if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) return std::nullopt;
  return v->get<std::string>();
}

inline std::string text_or(const nlohmann::json& object, std::string_view key,
                           std::string fallback = {}) {
  return text(object, key).value_or(std::move(fallback));
}

// A string or a whole number, as text.
inline std::optional<std::string> id(const nlohmann::json& object, std::string_view key) {
  const auto* v = field(object, key);
  if (!v) return std::nullopt;
  if (v->is_string()) {
    if (v->get_ref<const std::string&>().empty()) return std::nullopt;
    return v->get<std::string>();
  }
  if (v->is_number_integer()) return std::to_string(v->get<long long>());
  if (v->is_number_unsigned()) return std::to_string(v->get<unsigned long long>());
  return std::nullopt;
}

inline std::optional<double> number(const nlohmann::json& object, std::string_view key) {
  const auto* v = field(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

inline bool flag(const nlohmann::json& object, std::string_view key, bool fallback = false) {
  const auto* v = field(object, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  return fallback;
}

// The array under `key`, or an empty one.
inline const nlohmann::json& array(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  const auto* v = field(object, key);
  return v && v->is_array() ? *v : kEmpty;
}

}  // namespace tuvo::domain::imports::json_read
