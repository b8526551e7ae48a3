/*
 * Writes search suggestions and results as JSON text and supplies the schemas for them. Both
 * writers stream into the caller's JsonWriter, and the four result groups share write_items, so
 * their rows have one shape. Optional text is left out when absent rather than sent as null, and
 * the schemas say the same by not requiring it.
 */
#include "records/search_records.hpp"

namespace tuvo::api {

namespace {

// Writes only the array, so inside an object the caller has to write the key first. No items gives
// [].
void write_items(JsonWriter& out, const std::vector<reads::SearchResultItem>& items) {
  out.begin_array();
  for (const auto& item : items) {
    out.begin_object();
    out.key("id").string(item.id);
    out.key("title").string(item.title);
    if (item.snippet) out.key("snippet").string(*item.snippet);
    if (item.hint) out.key("hint").string(*item.hint);
    out.end_object();
  }
  out.end_array();
}

}  // namespace

// The top level is a bare array, not an object. The kind is written as it stands, so a new kind
// also has to be added to the enum in kSchemas.
void write_search_suggestions(JsonWriter& out,
                              const std::vector<reads::SearchSuggestion>& suggestions) {
  out.begin_array();
  for (const auto& s : suggestions) {
    out.begin_object();
    out.key("kind").string(s.kind);
    out.key("id").string(s.id);
    out.key("label").string(s.label);
    if (s.hint) out.key("hint").string(*s.hint);
    out.end_object();
  }
  out.end_array();
}

// Each key must be followed at once by its array. All four groups are written even when empty, as
// the schema requires them.
void write_search_results(JsonWriter& out, const reads::SearchResults& results) {
  out.begin_object();
  out.key("tasks");
  write_items(out, results.tasks);
  out.key("notes");
  write_items(out, results.notes);
  out.key("lists");
  write_items(out, results.lists);
  out.key("goals");
  write_items(out, results.goals);
  out.end_object();
}

}  // namespace tuvo::api

namespace tuvo::records {

namespace {

// One JSON object whose top-level keys are the schema names; SearchResults refers to
// SearchResultItem by that name.
constexpr const char* kSchemas = R"({
  "SearchSuggestion": {"type": "object", "required": ["kind", "id", "label"],
    "properties": {
      "kind": {"enum": ["filter", "label", "workspace", "list", "task", "note"]},
      "id": {"type": "string"}, "label": {"type": "string"}, "hint": {"type": "string"}}},
  "SearchResultItem": {"type": "object", "required": ["id", "title"],
    "properties": {"id": {"type": "string"}, "title": {"type": "string"},
      "snippet": {"type": "string"}, "hint": {"type": "string"}}},
  "SearchResults": {"type": "object", "required": ["tasks", "notes", "lists", "goals"],
    "properties": {
      "tasks": {"type": "array", "items": {"$ref": "#/components/schemas/SearchResultItem"}},
      "notes": {"type": "array", "items": {"$ref": "#/components/schemas/SearchResultItem"}},
      "lists": {"type": "array", "items": {"$ref": "#/components/schemas/SearchResultItem"}},
      "goals": {"type": "array", "items": {"$ref": "#/components/schemas/SearchResultItem"}}}}
})";

}  // namespace

// update() replaces entries with the same names and keeps the others, so schemas added earlier by
// other records remain.
void add_search_schemas(nlohmann::json& schemas) {
  schemas.update(nlohmann::json::parse(kSchemas));
}

}  // namespace tuvo::records
