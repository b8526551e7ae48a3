#pragma once
// The two search reads: suggestions while typing (smart filters, labels, workspaces, lists, tasks
// and notes, in that order) and the grouped results of a committed query (tasks, notes, lists
// and goals). Only the user's own things are found.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

namespace tuvo::reads {

struct SearchSuggestion {
  std::string kind;  // "filter", "label", "workspace", "list", "task", "note"
  std::string id;    // the filter's name for a smart filter
  std::string label;
  std::optional<std::string> hint;  // "Folder" for a list that is a folder
};

struct SearchResultItem {
  std::string id;
  std::string title;
  std::optional<std::string> snippet;
  std::optional<std::string> hint;
};

struct SearchResults {
  std::vector<SearchResultItem> tasks;
  std::vector<SearchResultItem> notes;
  std::vector<SearchResultItem> lists;
  std::vector<SearchResultItem> goals;
};

// How many of each kind the reads answer at most.
struct SuggestionLimits {
  static constexpr std::size_t filters = 3, labels = 4, workspaces = 3;
  static constexpr int lists = 5, tasks = 6, notes = 4;
};
struct ResultLimits {
  static constexpr int tasks = 50, notes = 30, lists = 20;
  static constexpr std::size_t goals = 20;
};

// Text without words (blank, punctuation only) finds nothing.
std::vector<SearchSuggestion> search_suggestions(soci::session& sql, const std::string& user_id,
                                                 std::string_view text);
SearchResults search_results(soci::session& sql, const std::string& user_id, std::string_view q);

}  // namespace tuvo::reads
