#pragma once
// Reading fields of a JSON request body with clear 400 answers for missing or mistyped fields.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tuvo::api {

// A required string. 400 MISSING_FIELD when absent or null, INVALID_FIELD when not a string.
std::string require_string(const nlohmann::json& body, std::string_view field);
// An optional string: nothing when absent or null; INVALID_FIELD when another type.
std::optional<std::string> optional_string(const nlohmann::json& body, std::string_view field);
// A field that may be a string or null, where absence differs from null:
// nothing when absent, an empty optional inside when null.
std::optional<std::optional<std::string>> nullable_string(const nlohmann::json& body,
                                                          std::string_view field);
// An optional boolean: nothing when absent or null; INVALID_FIELD when another type.
std::optional<bool> optional_bool(const nlohmann::json& body, std::string_view field);
// An optional whole number: nothing when absent or null; INVALID_FIELD when anything else.
std::optional<long long> optional_whole_number(const nlohmann::json& body, std::string_view field);
// The field's value when the key is present (null included); nothing when absent.
const nlohmann::json* find_field(const nlohmann::json& body, std::string_view field);
// 400 MISSING_FIELD when the key is absent (any value, null included, is present).
const nlohmann::json& require_present(const nlohmann::json& body, std::string_view field);

}  // namespace tuvo::api
