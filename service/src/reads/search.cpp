/*
 * Parses the typed text into terms once and matches them in two ways: smart filters, labels,
 * workspaces and goals are compared here in memory, while lists, tasks and notes come from
 * store::search, called once per kind with that kind's limit. Suggestions append their groups in a
 * fixed order to one flat list; results keep a separate vector per group. Both reads return early
 * when there are no terms, so the helpers below run with at least one.
 */
#include "reads/search.hpp"

#include <algorithm>
#include <array>

#include "domain/notes/note_text.hpp"
#include "domain/search/search_text.hpp"
#include "store/goals.hpp"
#include "store/search.hpp"
#include "store/tasks.hpp"
#include "store/workspaces.hpp"

namespace tuvo::reads {

namespace {

using domain::search::Term;

struct SmartFilter {
  std::string_view name;
  std::string_view title;
  std::string_view words;  // other words it is found by
};

// The order counts: suggestions follow it, and when more filters match than the limit of three,
// the later ones are dropped.
constexpr std::array<SmartFilter, 6> kSmartFilters = {{
    {"today", "Today", "due"},
    {"overdue", "Overdue", "late past due"},
    {"upcoming", "Upcoming", "soon future scheduled"},
    {"waiting", "Waiting for", "blocked delegated"},
    {"next", "Flagged", "next actions star"},
    {"completed", "Completed", "done finished"},
}};

// Empty parts are skipped along with their separator: "Work" and "Completed" give "Work ·
// Completed", while an empty first part gives just "Completed". The views must outlive the call,
// which holds for temporaries built in the same expression.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const auto part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += " · ";
    out += part;
  }
  return out;
}

// Lets the callers build a text first and have "nothing to show" become an absent value instead of
// an empty string.
std::optional<std::string> nonempty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

std::string count_of(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// One task and three notes give "1 task · 3 notes"; no tasks and three notes give "3 notes"; zero
// for both gives no hint.
std::optional<std::string> label_hint(const store::LabelRow& label) {
  return nonempty(
      joined({label.task_count > 0 ? count_of(label.task_count, "task", "tasks") : "",
              label.note_count > 0 ? count_of(label.note_count, "note", "notes") : ""}));
}

// What `inactive` means depends on the kind: completed for a task, archived for a note or a list.
std::optional<std::string> hint_of(const store::SearchHit& hit) {
  switch (hit.kind) {
    case store::SearchKind::Task:
      return nonempty(
          joined({hit.list_name.value_or(""), hit.inactive ? "Completed" : std::string_view()}));
    case store::SearchKind::Note:
      return nonempty(joined({hit.folder, hit.inactive ? "Archived" : std::string_view()}));
    case store::SearchKind::List:
      // Tested before the archived state, so an archived folder still answers "Folder".
      if (hit.is_folder) return "Folder";  // the interface shows a folder by this hint
      return hit.inactive ? std::optional<std::string>("Archived") : std::nullopt;
  }
  return std::nullopt;
}

std::string_view suggestion_kind(store::SearchKind kind) {
  switch (kind) {
    case store::SearchKind::Task:
      return "task";
    case store::SearchKind::Note:
      return "note";
    case store::SearchKind::List:
      return "list";
  }
  // Reached just for a value outside the enumerators, since each case above returns.
  return "task";
}

std::vector<SearchSuggestion> filter_suggestions(const std::vector<Term>& terms) {
  std::vector<SearchSuggestion> out;
  for (const auto& filter : kSmartFilters) {
    if (out.size() == SuggestionLimits::filters) break;
    // Title, name and extra words are matched as one text, so the words of a query may be spread
    // over them.
    const auto words = std::string(filter.title) + " " + std::string(filter.name) + " " +
                       std::string(filter.words);
    // A filter has no labels, so a single label-only term in the query rules out the whole group.
    if (domain::search::matches_words(words, terms) &&
        std::none_of(terms.begin(), terms.end(), [](const Term& t) { return t.label_only; })) {
      out.push_back(
          {"filter", std::string(filter.name), std::string(filter.title), "Smart filter"});
    }
  }
  return out;
}

std::vector<SearchSuggestion> label_suggestions(soci::session& sql, const std::string& user_id,
                                                const std::vector<Term>& terms) {
  std::vector<SearchSuggestion> out;
  for (const auto& label : store::labels_in_use(sql, user_id)) {
    if (out.size() == SuggestionLimits::labels) break;
    // The name goes in as a label with an empty text, so terms that ask for a label can match it
    // too.
    if (domain::search::matches("", {label.name}, terms)) {
      out.push_back({"label", label.name, label.name, label_hint(label)});
    }
  }
  return out;
}

std::vector<SearchSuggestion> workspace_suggestions(soci::session& sql, const std::string& user_id,
                                                    const std::vector<Term>& terms) {
  std::vector<SearchSuggestion> out;
  for (const auto& workspace : store::workspaces_of_user(sql, user_id)) {
    if (out.size() == SuggestionLimits::workspaces) break;
    if (domain::search::matches(workspace.name, {}, terms)) {
      // The owner's address is the hint for a workspace the user does not own; their own
      // workspaces carry none.
      out.push_back({"workspace", workspace.id, workspace.name,
                     workspace.is_owner ? std::nullopt : workspace.owner_email});
    }
  }
  return out;
}

// The goals whose name or description holds every word: names holding them first, then active
// before archived, then the most recently changed. A user keeps few goals, so they are compared
// here rather than indexed.
std::vector<SearchResultItem> goal_results(soci::session& sql, const std::string& user_id,
                                           const std::vector<Term>& terms) {
  // Keeps the name match beside the goal, so the sort need not run the matching again on each
  // comparison.
  struct Found {
    store::GoalRow goal;
    bool in_name;
  };
  std::vector<Found> found;
  for (auto& goal : store::goals_of_owner(sql, user_id, std::nullopt)) {
    // Name and description are searched together, so one word may be in the name and another in
    // the description. The line break keeps the last word of the one from running into the first
    // of the other.
    if (!domain::search::matches(goal.name + "\n" + goal.description, {}, terms)) continue;
    // Worked out before the goal is moved into `found` on the next line.
    const bool in_name = domain::search::matches_words(goal.name, terms);
    found.push_back({std::move(goal), in_name});
  }
  // Goals equal on all three keys keep the order the store gave them.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.in_name != b.in_name) return a.in_name;
    if (a.goal.is_archived != b.goal.is_archived) return !a.goal.is_archived;
    return a.goal.updated_at > b.goal.updated_at;
  });
  std::vector<SearchResultItem> out;
  for (const auto& f : found) {
    // The cut comes after the sort, so the goals left out are the lowest ranked and not just the
    // last ones read.
    if (out.size() == ResultLimits::goals) break;
    out.push_back({f.goal.id, f.goal.name,
                   nonempty(domain::search::snippet(f.goal.description, terms)),
                   f.goal.is_archived ? std::optional<std::string>("Archived") : std::nullopt});
  }
  return out;
}

// The snippet comes from the body, so it may be empty for a hit found by its title; it is then
// left out, except for a note.
SearchResultItem result_item(const store::SearchHit& hit, const std::vector<Term>& terms) {
  auto snippet = domain::search::snippet(hit.body, terms);
  // A note found by its title or labels previews its beginning instead.
  if (snippet.empty() && hit.kind == store::SearchKind::Note) {
    snippet = domain::notes::excerpt_of(hit.body);
  }
  return {hit.id, hit.title, nonempty(std::move(snippet)), hint_of(hit)};
}

}  // namespace

std::vector<SearchSuggestion> search_suggestions(soci::session& sql, const std::string& user_id,
                                                 std::string_view text) {
  const auto terms = domain::search::parse_query(text);
  std::vector<SearchSuggestion> out;
  if (terms.empty()) return out;
  const auto append = [&out](std::vector<SearchSuggestion> more) {
    for (auto& s : more) out.push_back(std::move(s));
  };
  append(filter_suggestions(terms));
  append(label_suggestions(sql, user_id, terms));
  append(workspace_suggestions(sql, user_id, terms));
  using store::SearchKind;
  // A search per kind with its own limit keeps many matching tasks from crowding out the notes.
  // With the three groups above, the answer holds at most 3 + 4 + 3 + 5 + 6 + 4 = 25 suggestions.
  for (const auto& [kind, limit] : {std::pair{SearchKind::List, SuggestionLimits::lists},
                                    std::pair{SearchKind::Task, SuggestionLimits::tasks},
                                    std::pair{SearchKind::Note, SuggestionLimits::notes}}) {
    for (const auto& hit : store::search(sql, user_id, terms, {kind}, limit)) {
      out.push_back({std::string(suggestion_kind(kind)), hit.id, hit.title, hint_of(hit)});
    }
  }
  return out;
}

SearchResults search_results(soci::session& sql, const std::string& user_id, std::string_view q) {
  const auto terms = domain::search::parse_query(q);
  SearchResults out;
  if (terms.empty()) return out;
  using store::SearchKind;
  // Captures `terms` by reference and is used within this call alone; each kind keeps the order in
  // which the store returns its hits.
  const auto fill = [&](SearchKind kind, int limit, std::vector<SearchResultItem>& into) {
    for (const auto& hit : store::search(sql, user_id, terms, {kind}, limit)) {
      into.push_back(result_item(hit, terms));
    }
  };
  fill(SearchKind::Task, ResultLimits::tasks, out.tasks);
  fill(SearchKind::Note, ResultLimits::notes, out.notes);
  fill(SearchKind::List, ResultLimits::lists, out.lists);
  out.goals = goal_results(sql, user_id, terms);
  return out;
}

}  // namespace tuvo::reads
