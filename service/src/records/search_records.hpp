#pragma once
// The search records as the client reads them: SearchSuggestion and SearchResults (with its
// SearchResultItem rows). They are built by the reads, not kept in a table, so their schemas are
// written here rather than described field by field.
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/json_writer.hpp"
#include "reads/search.hpp"

namespace tuvo::api {

void write_search_suggestions(JsonWriter& out,
                              const std::vector<reads::SearchSuggestion>& suggestions);
void write_search_results(JsonWriter& out, const reads::SearchResults& results);

}  // namespace tuvo::api

namespace tuvo::records {

// SearchSuggestion, SearchResultItem and SearchResults.
void add_search_schemas(nlohmann::json& schemas);

}  // namespace tuvo::records
