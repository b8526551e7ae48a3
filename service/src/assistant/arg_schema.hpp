#pragma once
// Checks a tool call's arguments against the tool's JSON schema, so a model's call is refused
// with a clear message before anything runs, as a request body is. The subset the tools use:
// "type" (one name or a list, "null" included), "properties", "required",
// "additionalProperties": false, "enum", "minLength" / "maxLength" (in characters), "minimum" /
// "maximum", "items", "minItems" / "maxItems".
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tuvo::assistant {

// Nothing when `value` fits `schema`; else what is wrong, naming the argument.
std::optional<std::string> schema_error(const nlohmann::json& schema, const nlohmann::json& value);

}  // namespace tuvo::assistant
