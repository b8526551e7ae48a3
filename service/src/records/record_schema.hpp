#pragma once
// A record's JSON Schema (as the API document publishes it), from its description.
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "records/describe.hpp"

namespace tuvo::records {

namespace detail {

template <class T>
struct SchemaType;
template <>
struct SchemaType<std::string> {
  static constexpr const char* name = "string";
};
template <>
struct SchemaType<std::optional<std::string>> {
  static constexpr const char* name = "string";
};
template <>
struct SchemaType<int> {
  static constexpr const char* name = "integer";
};
template <>
struct SchemaType<long long> {
  static constexpr const char* name = "integer";
};
template <>
struct SchemaType<std::optional<long long>> {
  static constexpr const char* name = "integer";
};
template <>
struct SchemaType<double> {
  static constexpr const char* name = "number";
};
template <>
struct SchemaType<bool> {
  static constexpr const char* name = "boolean";
};

// The schema of a described value; `nullable` adds null to it.
inline nlohmann::json value_schema(const char* type, bool nullable, Wire wire,
                                   std::string_view schema) {
  nlohmann::json out;
  if (!schema.empty()) {
    out = nlohmann::json::parse(schema);
    if (nullable) out = {{"anyOf", {out, {{"type", "null"}}}}};
    return out;
  }
  out["type"] = nullable ? nlohmann::json::array({type, "null"}) : nlohmann::json(type);
  if (wire == Wire::Instant) out["format"] = "date-time";
  return out;
}

}  // namespace detail

template <class Row>
nlohmann::json schema_of(const Record<Row>& record) {
  nlohmann::json properties = nlohmann::json::object();
  nlohmann::json required = nlohmann::json::array();
  for (const auto& f : record.fields) {
    if (!f.sent()) continue;
    const char* type = std::visit(
        [](const auto& slot) {
          using T = std::remove_cvref_t<decltype(slot.get(std::declval<const Row&>()))>;
          return detail::SchemaType<T>::name;
        },
        f.access);
    properties[std::string(f.name)] = detail::value_schema(type, f.nullable(), f.wire, f.schema);
    required.push_back(f.name);
  }
  for (const auto& extra : record.extra) {
    properties[std::string(extra.name)] = nlohmann::json::parse(extra.schema);
    if (extra.always) required.push_back(extra.name);
  }
  return {{"type", "object"}, {"required", required}, {"properties", properties}};
}

}  // namespace tuvo::records
