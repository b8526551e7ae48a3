#pragma once
// Full-text search over the owner's tasks, notes and lists (the `search_documents` index that the
// database's triggers keep in step with every write, migration 090): SQLite's FTS5 or
// PostgreSQL's text search, chosen by the session.
//
// Every word of the query must start a word of the thing's title, labels or body ("#work": of its
// labels); diacritics and case do not count. Per kind, the best first: things whose title holds
// every word, then open before completed or archived, then the index's rank, then the most
// recently changed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

#include "domain/search/search_text.hpp"

namespace tuvo::store {

enum class SearchKind { Task, Note, List };

struct SearchHit {
  SearchKind kind = SearchKind::Task;
  std::string id;
  std::string title;
  std::string body;       // a task's description, a note's Markdown; empty for a list
  bool in_title = false;  // the title holds every word looked for
  bool inactive = false;  // a completed task, an archived note or list
  std::string updated_at;
  // Tasks: the name of the list the task (or its parent) is in, if any.
  std::optional<std::string> list_name;
  // Notes: the folder path ("" = unfiled).
  std::string folder;
  // Lists: true for a folder.
  bool is_folder = false;
};

// At most `limit` hits of each kind asked for, in the order above, kinds in the order given.
// Nothing for a query without words.
std::vector<SearchHit> search(soci::session& sql, const std::string& owner_id,
                              std::string_view query, const std::vector<SearchKind>& kinds,
                              int limit);
// The same with the words already parsed.
std::vector<SearchHit> search(soci::session& sql, const std::string& owner_id,
                              const std::vector<domain::search::Term>& terms,
                              const std::vector<SearchKind>& kinds, int limit);

}  // namespace tuvo::store
