/*
 * Walks a JSON value and its schema side by side and stops at the first mismatch, which it words
 * as a sentence. schema_error starts check at the root with an empty path; check calls itself for
 * list items and object fields and lengthens the path as it goes, so the message can name the
 * spot. The type is tested before the other rules, which then go by the type the value really has.
 * Nothing is kept between calls.
 */
#include "assistant/arg_schema.hpp"

#include <algorithm>
#include <cmath>

#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

// A type name outside this list matches nothing, so a schema that names only such a type refuses
// every value.
bool has_type(const nlohmann::json& value, const std::string& type) {
  if (type == "null") return value.is_null();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "integer") {
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    const double v = value.get<double>();
    // The bound turns away infinity, which equals its own floor; NaN fails the first comparison.
    return std::floor(v) == v && std::fabs(v) < 9.0e15;  // 2.0 is a whole number too
  }
  if (type == "number") return value.is_number();
  if (type == "array") return value.is_array();
  if (type == "object") return value.is_object();
  return false;
}

// Words the schema's "type" for the error: ["string", "integer", "null"] becomes "text, a whole
// number or null".
std::string type_words(const nlohmann::json& type) {
  const auto word = [](const std::string& t) -> std::string {
    if (t == "string") return "text";
    if (t == "integer") return "a whole number";
    if (t == "number") return "a number";
    if (t == "boolean") return "true or false";
    if (t == "array") return "a list";
    if (t == "object") return "an object";
    return "null";
  };
  if (type.is_string()) return word(type.get<std::string>());
  std::string out;
  for (std::size_t i = 0; i < type.size(); ++i) {
    if (i > 0) out += i + 1 == type.size() ? " or " : ", ";
    out += word(type[i].get<std::string>());
  }
  return out;
}

// The empty path stands for the arguments as a whole, which have no name to quote.
std::string name_of(const std::string& path) {
  return path.empty() ? "The arguments" : "\"" + path + "\"";
}

std::optional<std::string> check(const nlohmann::json& schema, const nlohmann::json& value,
                                 const std::string& path) {
  if (const auto type = schema.find("type"); type != schema.end()) {
    bool ok = false;
    if (type->is_string()) {
      ok = has_type(value, type->get<std::string>());
    } else {
      // One match in the list is enough: ["string", "null"] takes both text and null.
      for (const auto& t : *type) ok = ok || has_type(value, t.get<std::string>());
    }
    if (!ok) return name_of(path) + " must be " + type_words(*type) + ".";
  }
  // A null that passed the type test is accepted here, so a nullable argument with an "enum" need
  // not list null among its choices.
  if (value.is_null()) return std::nullopt;
  if (const auto choices = schema.find("enum"); choices != schema.end()) {
    if (std::find(choices->begin(), choices->end(), value) == choices->end()) {
      std::string list;
      // dump() keeps the JSON quotes, so text choices are listed as "today", "overdue" and numbers
      // stay bare.
      for (const auto& c : *choices) list += (list.empty() ? "" : ", ") + c.dump();
      return name_of(path) + " must be one of " + list + ".";
    }
  }
  if (value.is_string()) {
    // Counted in characters, not bytes, so text with accents isn't cut short of its limit.
    const auto length = utf8_length(value.get_ref<const std::string&>());
    if (schema.contains("minLength") && length < schema["minLength"].get<std::size_t>())
      return name_of(path) + " must not be empty.";
    if (schema.contains("maxLength") && length > schema["maxLength"].get<std::size_t>())
      return name_of(path) + " must be at most " + schema["maxLength"].dump() + " characters.";
  }
  if (value.is_number()) {
    const double v = value.get<double>();
    if (schema.contains("minimum") && v < schema["minimum"].get<double>())
      return name_of(path) + " must be at least " + schema["minimum"].dump() + ".";
    if (schema.contains("maximum") && v > schema["maximum"].get<double>())
      return name_of(path) + " must be at most " + schema["maximum"].dump() + ".";
  }
  if (value.is_array()) {
    if (schema.contains("minItems") && value.size() < schema["minItems"].get<std::size_t>())
      return name_of(path) + " must have at least " + schema["minItems"].dump() + " items.";
    if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<std::size_t>())
      return name_of(path) + " must have at most " + schema["maxItems"].dump() + " items.";
    if (const auto items = schema.find("items"); items != schema.end()) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Indexes count from zero: a bad second entry of "labels" is reported as "labels[1]".
        if (auto error = check(*items, value[i], path + "[" + std::to_string(i) + "]"))
          return error;
      }
    }
  }
  if (value.is_object()) {
    const auto properties = schema.value("properties", nlohmann::json::object());
    // Required means present: a field sent as null passes here and is judged by its own "type"
    // below.
    for (const auto& field : schema.value("required", nlohmann::json::array())) {
      if (!value.contains(field.get<std::string>()))
        return "\"" + field.get<std::string>() + "\" is required.";
    }
    for (const auto& [key, item] : value.items()) {
      const auto sub = path.empty() ? key : path + "." + key;
      // A field the schema doesn't describe passes unchecked unless "additionalProperties" is
      // false.
      if (const auto p = properties.find(key); p != properties.end()) {
        if (auto error = check(*p, item, sub)) return error;
      } else if (schema.value("additionalProperties", true) == false) {
        return "\"" + sub + "\" is not an argument of this tool.";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> schema_error(const nlohmann::json& schema, const nlohmann::json& value) {
  return check(schema, value, "");
}

}  // namespace tuvo::assistant
