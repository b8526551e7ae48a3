/*
 * Derives a JSON Schema from a record's description, so that the published schema follows the same
 * field list as the record. schema_of walks the fields, field_schema finds the C++ type behind
 * each one, and value_schema combines that type's JSON name with the field's wire form,
 * nullability and own schema text.
 */
#pragma once
// A record's JSON Schema (as the API document publishes it), from its description.
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "records/describe.hpp"

namespace tuvo::records {

namespace detail {

// Left undefined on purpose of the lookup: a field type without a specialization below fails to
// compile instead of getting a wrong schema.
template <class T>
struct SchemaType;
template <>
struct SchemaType<std::string> {
  static constexpr const char* name = "string";
};
// The same name as for a plain string; null is added by value_schema, from the field's nullable().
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
  // Comes first because a presence field is sent as true or false, so neither null nor its own
  // schema applies.
  if (wire == Wire::Presence) return {{"type", "boolean"}};
  if (!schema.empty()) {
    out = nlohmann::json::parse(schema);
    // Wrapping in anyOf adds null without touching the given schema, which may have no "type" to
    // extend, as with a $ref.
    if (nullable) out = {{"anyOf", {out, {{"type", "null"}}}}};
    return out;
  }
  // A nullable string becomes {"type": ["string", "null"]}, a plain one {"type": "string"}.
  out["type"] = nullable ? nlohmann::json::array({type, "null"}) : nlohmann::json(type);
  if (wire == Wire::Instant) out["format"] = "date-time";
  return out;
}

template <class Row>
nlohmann::json field_schema(const Field<Row>& f) {
  // The visit only selects the slot's type; get() sits inside decltype and is never run, so no row
  // is needed.
  const char* type = std::visit(
      [](const auto& slot) {
        using T = std::remove_cvref_t<decltype(slot.get(std::declval<const Row&>()))>;
        return SchemaType<T>::name;
      },
      f.access);
  return value_schema(type, f.nullable(), f.wire, f.schema);
}

}  // namespace detail

// An object of the record's sent fields and extra keys; for a map-shaped record, an object of
// its values.
template <class Row>
nlohmann::json schema_of(const Record<Row>& record) {
  // The keys of a map are data, so they cannot be listed as properties. If the value field is not
  // found, the empty schema accepts any value.
  if (record.is_map()) {
    const auto* value = record.find(record.map_value);
    return {
        {"type", "object"},
        {"additionalProperties", value ? detail::field_schema(*value) : nlohmann::json::object()}};
  }
  nlohmann::json properties = nlohmann::json::object();
  nlohmann::json required = nlohmann::json::array();
  for (const auto& f : record.fields) {
    if (!f.sent()) continue;
    properties[std::string(f.name)] = detail::field_schema(f);
    // Every sent field is required, even a nullable one: its key is present and holds null.
    required.push_back(f.name);
  }
  for (const auto& extra : record.extra) {
    properties[std::string(extra.name)] = nlohmann::json::parse(extra.schema);
    // An extra key that is not always present is described but not required.
    if (extra.always) required.push_back(extra.name);
  }
  return {{"type", "object"}, {"required", required}, {"properties", properties}};
}

}  // namespace tuvo::records
