#include "assistant/search_source.hpp"

#include <algorithm>
#include <sstream>

#include "domain/smart_filter.hpp"
#include "reads/tasks.hpp"
#include "store/lists.hpp"
#include "store/notes.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(to_lower_ascii(text));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool holds_all(const std::string& text, const std::vector<std::string>& words) {
  const auto lower = to_lower_ascii(text);
  return std::all_of(words.begin(), words.end(),
                     [&](const std::string& w) { return lower.find(w) != std::string::npos; });
}

// 0: the title is the text; 1: it begins with it; 2: it holds its words.
int rank(const std::string& title, const std::string& text) {
  const auto t = to_lower_ascii(trim(title));
  const auto q = to_lower_ascii(trim(text));
  if (t == q) return 0;
  if (t.rfind(q, 0) == 0) return 1;
  return 2;
}

void best_first(std::vector<SearchHit>& hits, const std::string& text, std::size_t limit) {
  std::stable_sort(hits.begin(), hits.end(), [&](const SearchHit& a, const SearchHit& b) {
    return rank(a.title, text) < rank(b.title, text);
  });
  if (hits.size() > limit) hits.resize(limit);
}

}  // namespace

std::vector<SearchHit> TitleSearch::search(const std::string& user_id, const SearchQuery& query) {
  const auto words = words_of(query.text);
  if (words.empty()) return {};
  const auto now = domain::nowInstant();
  return db_.read([&](soci::session& sql) {
    std::vector<SearchHit> out;
    if (query.tasks) {
      const auto filter =
          domain::filterQuery(std::nullopt, zone_, now, query.include_completed, true);
      std::vector<SearchHit> hits;
      for (const auto& read : reads::filtered_tasks(sql, user_id, filter, std::nullopt)) {
        const auto& t = read.task;
        if (!holds_all(t.title, words)) continue;
        hits.push_back(
            {"task", t.id, t.title, "", t.list_id, t.due_at, t.completed_at.has_value()});
      }
      best_first(hits, query.text, query.limit);
      out.insert(out.end(), hits.begin(), hits.end());
    }
    if (query.notes) {
      store::NoteFilter filter;
      filter.text = std::string(trim(query.text));
      std::vector<SearchHit> hits;
      for (const auto& note : store::note_summaries(sql, user_id, filter)) {
        hits.push_back(
            {"note", note.id, note.title, note.excerpt, std::nullopt, std::nullopt, false});
      }
      best_first(hits, query.text, query.limit);
      out.insert(out.end(), hits.begin(), hits.end());
    }
    if (query.lists) {
      std::vector<SearchHit> hits;
      for (const auto& list : store::lists_of_owner(sql, user_id)) {
        if (list.archived || !holds_all(list.name, words)) continue;
        hits.push_back({"list", list.id, list.name, "", std::nullopt, std::nullopt, false});
      }
      best_first(hits, query.text, query.limit);
      out.insert(out.end(), hits.begin(), hits.end());
    }
    return out;
  });
}

}  // namespace tuvo::assistant
