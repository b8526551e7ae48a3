// Organize: tidy-ups proposed from the person's own open tasks, recomputed on every read.
//
//   group  loose tasks (top-level tasks in no list or in the Inbox) that share a label, or a
//          word of their titles, filed together into a list named after it (an existing list of
//          that name when there is one)
//   tag    tasks that start with a verb of one context ("Call…", "Email…", "Buy…") and do not
//          carry its context tag yet, tagged with it ("@phone")
//
// A task is in at most one group suggestion (the largest cluster takes it) and in at most one tag
// suggestion. Suggestions come largest first, then by id; ids are stable ("group:label:garden",
// "group:word:wedding", "tag:@phone") so the same cluster keeps its identity between reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

inline constexpr std::size_t kMinGroupByLabel = 3;
inline constexpr std::size_t kMinGroupByWord = 4;
inline constexpr std::size_t kMinTagCluster = 3;
inline constexpr std::size_t kMaxSuggestions = 8;
inline constexpr std::size_t kPreviewTasks = 5;

struct OrganizeTask {
  std::string id;
  std::string title;
  bool loose = false;               // top level, in no list or in the Inbox
  std::vector<std::string> labels;  // its labels (context tags) as written
};

enum class SuggestionKind { Tag, Group };

struct OrganizeSuggestion {
  std::string id;
  SuggestionKind kind = SuggestionKind::Tag;
  std::string title;
  std::string rationale;
  std::string tag;       // kind tag: "@phone"
  std::string listName;  // kind group
  bool existingList = false;
  std::vector<std::size_t> tasks;  // indices into the input, in input order
};

// `listNames`: the names of the lists tasks can be filed in (active, not folders), for reusing a
// list that already has the proposed name.
std::vector<OrganizeSuggestion> organizeSuggestions(const std::vector<OrganizeTask>& tasks,
                                                    const std::vector<std::string>& listNames);

// The context a title's first word belongs to ("@phone" for "Call the plumber"), if any.
std::optional<std::string> contextForTitle(std::string_view title);

// A list name made from a label or a word: marks ("@", "#") dropped, the first letter upper-cased.
std::string listNameFor(std::string_view labelOrWord);

// Whether a label names a context or a state rather than a topic ("@waiting"): not grouped.
bool isGroupableLabel(std::string_view label);

}  // namespace tuvo::domain
