#pragma once
// What the assistant's search tool asks of a search: the person's tasks, notes and lists that
// match a text, best first. An interface, so the tool can be pointed at a full-text index; for
// now `TitleSearch` answers from the reads every view uses.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/zone.hpp"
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

// Tasks and lists whose title holds every word of the text, notes whose title or body holds the
// text (without regard to ASCII case); exact titles first, then titles that begin with the text.
class TitleSearch final : public SearchSource {
 public:
  TitleSearch(store::Database& db, domain::Zone zone) : db_(db), zone_(zone) {}
  std::vector<SearchHit> search(const std::string& user_id, const SearchQuery& query) override;

 private:
  store::Database& db_;
  domain::Zone zone_;
};

}  // namespace tuvo::assistant
