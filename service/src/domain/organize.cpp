/*
 * Finds tidy-ups by matching the words and labels of tasks against fixed tables. Grouping runs
 * first: clusters are collected, sorted by size and then walked, each claiming tasks that later
 * clusters can no longer use. Tagging makes its own pass for each context and ignores those
 * claims, so one task can appear in a group and in a tag suggestion. Both kinds end in one list
 * that is sorted before it is cut to the limit. Tasks are passed around as indices, so a result
 * only makes sense with the vector it was made from.
 */
#include "domain/organize.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace tuvo::domain {

namespace {

struct Context {
  const char* tag;
  std::array<const char*, 8> verbs;  // first words of a title, lower-case; "" ends the list
};

// Verbs must be lower-case, as they are compared with words that `wordsOf` has lowered. The last
// row fills all eight slots; the loops are bounded by the array and skip empty slots, so no end
// mark is needed.
constexpr std::array<Context, 5> kContexts = {{
    {"@phone", {"call", "phone", "ring", "text", "dial", "", "", ""}},
    {"@email", {"email", "e-mail", "reply", "respond", "forward", "", "", ""}},
    {"@errands", {"buy", "pick", "shop", "collect", "return", "drop", "fetch", ""}},
    {"@computer", {"research", "download", "install", "upload", "backup", "google", "order", ""}},
    {"@home", {"clean", "tidy", "wash", "vacuum", "cook", "water", "fix", "mow"}},
}};

// Words too common to name a topic.
const std::set<std::string, std::less<>>& stopWords() {
  // Words under four bytes need no entry here, because `groupClusters` drops them by length.
  static const std::set<std::string, std::less<>> words = {
      "about",  "after",    "again", "also",   "before", "check",  "could", "does",  "done",
      "each",   "from",     "have",  "into",   "just",   "make",   "more",  "next",  "need",
      "only",   "other",    "over",  "plan",   "some",   "start",  "stuff", "that",  "their",
      "them",   "then",     "there", "these",  "thing",  "things", "this",  "those", "today",
      "todo",   "tomorrow", "until", "very",   "week",   "what",   "when",  "where", "which",
      "will",   "with",     "work",  "would",  "your",   "finish", "send",  "write", "read",
      "update", "email",    "call",  "review", "follow", "prepare"};
  return words;
}

// Only A to Z change, so the bytes of a UTF-8 character pass through intact; "É" and "é" therefore
// stay different.
char lowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAsciiChar(c);
  return out;
}

bool isWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         u >= 0x80;
}

// The words of a title, lower-cased, in order (a word is a run of letters, digits, "-" and any
// non-ASCII byte, with "-" trimmed from its ends).
std::vector<std::string> wordsOf(std::string_view title) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < title.size()) {
    while (i < title.size() && !isWordByte(title[i])) ++i;
    std::size_t end = i;
    while (end < title.size() && isWordByte(title[end])) ++end;
    // Hyphens inside a word stay and a run of hyphens alone becomes empty and is dropped: "Re-pot
    // -- the Café!" gives "re-pot", "the", "café".
    std::string word = lower(title.substr(i, end - i));
    while (!word.empty() && word.front() == '-') word.erase(word.begin());
    while (!word.empty() && word.back() == '-') word.pop_back();
    if (!word.empty()) out.push_back(std::move(word));
    i = end;
  }
  return out;
}

bool allDigits(std::string_view word) {
  // Hyphens are let through so that a date such as "2024-05-01" counts as a number and not as a
  // topic.
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// Looks through the verbs of every context, so a verb names no topic wherever it stands in a
// title: "water" in "Fix water pipe" starts no cluster.
bool isVerb(std::string_view word) {
  for (const auto& context : kContexts) {
    for (const char* verb : context.verbs) {
      if (*verb != '\0' && word == verb) return true;
    }
  }
  return false;
}

bool hasLabel(const OrganizeTask& task, std::string_view label) {
  const std::string key = lower(label);
  return std::any_of(task.labels.begin(), task.labels.end(),
                     [&](const std::string& l) { return lower(l) == key; });
}

std::string quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// "4 tasks", "1 loose task".
std::string tasksCount(std::size_t n, std::string_view what) {
  std::string out = std::to_string(n) + " ";
  if (!what.empty()) out.append(what).append(" ");
  return out + (n == 1 ? "task" : "tasks");
}

struct Cluster {
  // The prefix keeps a label and a word of the same spelling in separate clusters. It also becomes
  // part of the suggestion's id.
  std::string key;   // "label:garden", "word:wedding"
  std::string name;  // as first written
  bool byLabel = false;
  std::vector<std::size_t> tasks;
};

std::vector<Cluster> groupClusters(const std::vector<OrganizeTask>& tasks) {
  std::map<std::string, Cluster> clusters;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const auto& task = tasks[i];
    if (!task.loose) continue;
    // Counts a task once in each cluster, even when its title repeats a word or its labels differ
    // only in case.
    std::set<std::string> seen;
    for (const auto& label : task.labels) {
      if (!isGroupableLabel(label)) continue;
      const std::string key = "label:" + lower(label);
      if (!seen.insert(key).second) continue;
      auto& c = clusters[key];
      // An empty key marks an entry that `operator[]` has just made. Later tasks leave the name
      // alone, so the first spelling is kept.
      if (c.key.empty()) c = {key, label, true, {}};
      c.tasks.push_back(i);
    }
    for (const auto& word : wordsOf(task.title)) {
      // The length is in bytes, so a word of three Cyrillic letters counts as six and passes.
      if (word.size() < 4 || allDigits(word) || isVerb(word) || stopWords().count(word) != 0) {
        continue;
      }
      const std::string key = "word:" + word;
      if (!seen.insert(key).second) continue;
      auto& c = clusters[key];
      if (c.key.empty()) c = {key, word, false, {}};
      c.tasks.push_back(i);
    }
  }
  std::vector<Cluster> out;
  for (auto& [key, cluster] : clusters) out.push_back(std::move(cluster));
  // At equal size labels go before words, and keys are unique, so the order does not depend on the
  // input order. It decides who gets a shared task.
  std::sort(out.begin(), out.end(), [](const Cluster& a, const Cluster& b) {
    if (a.tasks.size() != b.tasks.size()) return a.tasks.size() > b.tasks.size();
    if (a.byLabel != b.byLabel) return a.byLabel;
    return a.key < b.key;
  });
  return out;
}

std::optional<std::string> existingName(const std::vector<std::string>& listNames,
                                        std::string_view name) {
  const std::string key = lower(name);
  for (const auto& l : listNames) {
    // Returns the list's own spelling, which the suggestion then shows in place of the proposed
    // name.
    if (lower(l) == key) return l;
  }
  return std::nullopt;
}

}  // namespace

bool isGroupableLabel(std::string_view label) {
  if (label.empty() || label.front() == '@') return false;
  return lower(label) != "waiting";
}

std::optional<std::string> contextForTitle(std::string_view title) {
  const auto words = wordsOf(title);
  if (words.empty()) return std::nullopt;
  for (const auto& context : kContexts) {
    for (const char* verb : context.verbs) {
      // Only the first word decides: "Call Anna" gives "@phone", "Please call Anna" gives nothing.
      if (*verb != '\0' && words.front() == verb) return std::string(context.tag);
    }
  }
  return std::nullopt;
}

std::string listNameFor(std::string_view labelOrWord) {
  // A label made only of marks ends up empty, which the caller must handle; `organizeSuggestions`
  // skips it.
  std::string out(labelOrWord);
  while (!out.empty() && (out.front() == '@' || out.front() == '#')) out.erase(out.begin());
  if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
    out.front() = char(out.front() - 'a' + 'A');
  return out;
}

std::vector<OrganizeSuggestion> organizeSuggestions(const std::vector<OrganizeTask>& tasks,
                                                    const std::vector<std::string>& listNames) {
  std::vector<OrganizeSuggestion> out;

  // Groups: the largest cluster first takes its tasks.
  std::vector<bool> grouped(tasks.size(), false);
  for (const auto& cluster : groupClusters(tasks)) {
    std::vector<std::size_t> members;
    for (const std::size_t i : cluster.tasks) {
      // The minimum is tested on what is left after larger clusters took their share. If four
      // tasks mention "flowers" and two of them went to "wedding", the remaining two are below 4
      // and no group is made.
      if (!grouped[i]) members.push_back(i);
    }
    const std::size_t least = cluster.byLabel ? kMinGroupByLabel : kMinGroupByWord;
    if (members.size() < least) continue;
    std::string name = listNameFor(cluster.name);
    // Skipped before any task is marked as grouped, so these tasks stay open to the clusters that
    // follow.
    if (name.empty() || lower(name) == "inbox") continue;
    OrganizeSuggestion s;
    s.id = "group:" + cluster.key;
    s.kind = SuggestionKind::Group;
    const auto existing = existingName(listNames, name);
    s.existingList = existing.has_value();
    s.listName = existing.value_or(name);
    const std::string loose = tasksCount(members.size(), "loose");
    s.title = s.existingList ? "File " + loose + " into " + quoted(s.listName)
                             : "Group " + loose + " into a new list " + quoted(s.listName);
    const std::string why = cluster.byLabel ? "They're labelled " + quoted(cluster.name)
                                            : "They all mention " + quoted(cluster.name);
    s.rationale = why + " and sit in your Inbox or in no list.";
    // The move empties `members`, so the count in the title has to be taken before it.
    s.tasks = std::move(members);
    for (const std::size_t i : s.tasks) grouped[i] = true;
    out.push_back(std::move(s));
  }

  // Tags: each context with the tasks that start with one of its verbs and lack its tag.
  for (const auto& context : kContexts) {
    const std::string tag = context.tag;
    std::vector<std::size_t> members;
    std::map<std::string, std::size_t> verbs;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const auto& task = tasks[i];
      // A title without a context gives an empty optional, which is unequal to any tag, so it is
      // skipped here as well.
      if (contextForTitle(task.title) != tag) continue;
      // A plain "phone" label counts as already carrying "@phone".
      if (hasLabel(task, tag) || hasLabel(task, tag.substr(1))) continue;
      members.push_back(i);
      // `front()` is valid because a context was found, which needs at least one word.
      ++verbs[wordsOf(task.title).front()];
    }
    if (members.size() < kMinTagCluster) continue;
    std::vector<std::pair<std::string, std::size_t>> byUse(verbs.begin(), verbs.end());
    // The map yields verbs alphabetically and the sort is stable, so equally frequent verbs stay
    // in that order.
    std::stable_sort(byUse.begin(), byUse.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string said;
    const std::size_t shown = std::min<std::size_t>(byUse.size(), 3);
    for (std::size_t k = 0; k < shown; ++k) {
      // Three verbs read "“call”, “text” or “ring”", two read "“call” or “text”".
      if (k > 0) said += k + 1 == shown ? " or " : ", ";
      said += quoted(byUse[k].first);
    }
    OrganizeSuggestion s;
    s.id = "tag:" + tag;
    s.kind = SuggestionKind::Tag;
    s.tag = tag;
    s.title = "Tag " + tasksCount(members.size(), "") + " " + tag;
    s.rationale = "They start with " + said + " — tag them " + tag + " to do them in one go.";
    s.tasks = std::move(members);
    out.push_back(std::move(s));
  }

  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.tasks.size() != b.tasks.size()) return a.tasks.size() > b.tasks.size();
    return a.id < b.id;
  });
  // Cut after sorting, so the suggestions dropped are the last in order, with the fewest tasks.
  if (out.size() > kMaxSuggestions) out.resize(kMaxSuggestions);
  return out;
}

}  // namespace tuvo::domain
