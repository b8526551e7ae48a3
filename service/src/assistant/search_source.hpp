#pragma once
// What the assistant's search tool asks of a search: the person's tasks, notes and lists that
// match a text, best first. `IndexSearch` answers from the full-text index the search page uses
// (store/search.hpp).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace tuvo::assistant {

struct SearchQuery {
  std::string text;
  bool tasks = true;
  bool notes = true;
  bool lists = true;
  bool include_completed = false;
  std::size_t limit = 20;  // per kind
};

struct SearchHit {
  std::string kind;  // "task", "note" or "list"
  std::string id;
  std::string title;
  std::string snippet;  // a note's excerpt; empty otherwise
  std::optional<std::string> list_id;
  std::optional<std::string> due_at;
  bool completed = false;
};

class SearchSource {
 public:
  virtual ~SearchSource() = default;
  virtual std::vector<SearchHit> search(const std::string& user_id, const SearchQuery& query) = 0;
};

// The full-text index: every word of the text must start a word of the title, labels or body,
// without regard to case or diacritics; titles that hold every word first, open before done.
class IndexSearch final : public SearchSource {
 public:
  explicit IndexSearch(store::Database& db) : db_(db) {}
  std::vector<SearchHit> search(const std::string& user_id, const SearchQuery& query) override;

 private:
  store::Database& db_;
};

}  // namespace tuvo::assistant
