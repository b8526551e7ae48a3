#pragma once
// SQLite's part of the search (store/search.hpp): the FTS5 query over `search_index`.
#include <string>
#include <string_view>
#include <vector>

#include "domain/search/search_text.hpp"
#include "store/query.hpp"

namespace tuvo::store {

// Appends a SELECT of the owner's best `limit` documents of `kind` ("task", "note", "list")
// matching every term, with the columns item_id, title, body, inactive, updated_at, in_title
// (0/1) and rank (lower is better), best first.
void append_sqlite_search(Query& q, const std::string& owner_id, std::string_view kind,
                          const std::vector<domain::search::Term>& terms, int limit);

}  // namespace tuvo::store
