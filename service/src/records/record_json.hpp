#pragma once
// Writing a record as JSON from its description: straight to text for the large reads
// (`write_fields`), as a JSON value for the small records that are put together with others
// (`to_json`), or, for a record read as entries of one object, the whole object (`to_map`).
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/json_writer.hpp"
#include "records/describe.hpp"
#include "util/bounded_json.hpp"
#include "util/log.hpp"

namespace tuvo::records {

namespace detail {

inline void write_value(api::JsonWriter& out, const std::string& value, Wire wire) {
  if (wire == Wire::JsonText) {
    out.raw(value);
  } else {
    out.string(value);
  }
}
inline void write_value(api::JsonWriter& out, const std::optional<std::string>& value, Wire wire) {
  if (wire == Wire::Presence) {
    out.boolean(value.has_value());
  } else if (!value) {
    out.null();
  } else {
    write_value(out, *value, wire);
  }
}
inline void write_value(api::JsonWriter& out, int value, Wire) { out.integer(value); }
inline void write_value(api::JsonWriter& out, long long value, Wire) { out.integer(value); }
inline void write_value(api::JsonWriter& out, const std::optional<long long>& value, Wire) {
  if (value) {
    out.integer(*value);
  } else {
    out.null();
  }
}
inline void write_value(api::JsonWriter& out, double value, Wire) { out.number(value); }
inline void write_value(api::JsonWriter& out, bool value, Wire) { out.boolean(value); }

inline nlohmann::json json_value(const std::string& value, Wire wire) {
  if (wire == Wire::JsonText) {
    auto parsed = nlohmann::json::parse(value, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
  }
  return value;
}
inline nlohmann::json json_value(const std::optional<std::string>& value, Wire wire) {
  if (wire == Wire::Presence) return value.has_value();
  return value ? json_value(*value, wire) : nlohmann::json(nullptr);
}
inline nlohmann::json json_value(int value, Wire) { return value; }
inline nlohmann::json json_value(long long value, Wire) { return value; }
inline nlohmann::json json_value(const std::optional<long long>& value, Wire) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}
// Whole numbers as integers (3, not 3.0), as the text writer does.
inline nlohmann::json json_value(double value, Wire) {
  if (std::nearbyint(value) == value && std::fabs(value) <= 9007199254740992.0) {
    return static_cast<long long>(value);
  }
  return value;
}
inline nlohmann::json json_value(bool value, Wire) { return value; }

}  // namespace detail

// The record's fields as "key": value pairs inside an object the caller has begun.
template <class Row>
void write_fields(api::JsonWriter& out, const Record<Row>& record, const Row& row) {
  for (const auto& f : record.fields) {
    if (!f.sent()) continue;
    out.key(f.name);
    std::visit([&](const auto& slot) { detail::write_value(out, slot.get(row), f.wire); },
               f.access);
  }
}

// The record as a JSON object (its `extra` keys are the caller's to add).
template <class Row>
nlohmann::json to_json(const Record<Row>& record, const Row& row) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& f : record.fields) {
    if (!f.sent()) continue;
    out[std::string(f.name)] = std::visit(
        [&](const auto& slot) { return detail::json_value(slot.get(row), f.wire); }, f.access);
  }
  return out;
}

// The rows of a map-shaped record as one object: each row's key field → its value field. A
// stored JSON value that cannot be read (or nests too deeply) is left out, and logged.
template <class Row>
nlohmann::json to_map(const Record<Row>& record, const std::vector<Row>& rows) {
  const auto* key_field = record.find(record.map_key);
  const auto* value = record.find(record.map_value);
  const auto* key = key_field ? std::get_if<Slot<Row, std::string>>(&key_field->access) : nullptr;
  nlohmann::json out = nlohmann::json::object();
  if (key == nullptr || value == nullptr) return out;
  for (const auto& row : rows) {
    const std::string& name = key->get(row);
    if (value->wire != Wire::JsonText) {
      out[name] = std::visit(
          [&](const auto& slot) { return detail::json_value(slot.get(row), value->wire); },
          value->access);
      continue;
    }
    const auto* text = std::get_if<Slot<Row, std::string>>(&value->access);
    auto parsed = text ? parse_bounded_json(text->get(row)) : BoundedJson{};
    if (parsed.value) {
      out[name] = std::move(*parsed.value);
    } else {
      log_error(std::string(record.name) + " " + name + " holds unreadable JSON; left out");
    }
  }
  return out;
}

}  // namespace tuvo::records
