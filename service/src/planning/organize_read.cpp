/*
 * Prepares the input for domain::organizeSuggestions and finds the list a suggested group would go
 * into. Lists are first judged by their whole chain of parents, since a list inside an archived
 * one is out of reach even when not archived itself. Tasks in such lists are skipped, and the rest
 * are passed on with a mark telling whether they still need filing. Suggestions refer to tasks by
 * index, so the view's task list is built in step with the input.
 */
#include "planning/organize_read.hpp"

#include <unordered_map>

#include "domain/gap_plan.hpp"
#include "domain/smart_filter.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace tuvo::planning {

namespace {

bool usable(const store::ListRow& list) { return !list.archived && !list.is_folder; }

// The Inbox: the first top-level list, in sidebar order, called "Inbox" (trimmed, any case).
std::optional<std::string> inbox_id(const std::vector<store::ListRow>& lists) {
  const store::ListRow* best = nullptr;
  for (const auto& l : lists) {
    if (l.parent_id || !usable(l)) continue;
    if (domain::lowerAscii(std::string(trim(l.name))) != "inbox") continue;
    // The lowest position wins and, on a tie, the earlier creation: of two Inboxes at position 0,
    // the older one is taken.
    if (!best || l.position < best->position ||
        (l.position == best->position && l.created_at < best->created_at)) {
      best = &l;
    }
  }
  return best ? std::optional(best->id) : std::nullopt;
}

// Lists that are archived or lie inside an archived one.
std::unordered_map<std::string, bool> out_of_sight(const std::vector<store::ListRow>& lists) {
  std::unordered_map<std::string, const store::ListRow*> by_id;
  for (const auto& l : lists) by_id.emplace(l.id, &l);
  std::unordered_map<std::string, bool> out;
  for (const auto& l : lists) {
    const store::ListRow* at = &l;
    bool archived = false;
    // Climbs from the list through its parents until an archived one, a top-level one or an
    // unknown parent ends the walk. With C inside B inside archived A, C is marked on the third
    // step. The step limit ends the walk when parents form a loop.
    for (std::size_t steps = 0; at && steps <= lists.size(); ++steps) {
      if (at->archived) {
        archived = true;
        break;
      }
      if (!at->parent_id) break;
      const auto parent = by_id.find(*at->parent_id);
      at = parent == by_id.end() ? nullptr : parent->second;
    }
    out[l.id] = archived;
  }
  return out;
}

}  // namespace

std::optional<store::ListRow> list_for_group(const std::vector<store::ListRow>& lists,
                                             const std::string& name) {
  const auto hidden = out_of_sight(lists);
  const std::string key = domain::lowerAscii(std::string(trim(name)));
  for (const auto& l : lists) {
    // `hidden` was built from these same lists, so at() finds every id.
    if (!usable(l) || hidden.at(l.id)) continue;
    if (domain::lowerAscii(std::string(trim(l.name))) == key) return l;
  }
  return std::nullopt;
}

OrganizeView read_organize_suggestions(store::Database& db, const std::string& user_id) {
  struct Seen {
    std::vector<store::ListRow> lists;
    std::vector<store::TaskRead> tasks;
  };
  const auto seen = db.read([&](soci::session& sql) {
    return Seen{store::lists_of_owner(sql, user_id), store::open_tasks_of_owner(sql, user_id)};
  });
  const auto hidden = out_of_sight(seen.lists);
  const auto inbox = inbox_id(seen.lists);
  std::unordered_map<std::string, const store::ListRow*> lists;
  std::vector<std::string> names;
  for (const auto& l : seen.lists) {
    lists.emplace(l.id, &l);
    if (usable(l) && !hidden.at(l.id)) names.push_back(l.name);
  }

  OrganizeView view;
  std::vector<domain::OrganizeTask> tasks;
  for (const auto& read : seen.tasks) {
    const auto& t = read.task;
    const store::ListRow* list = nullptr;
    if (t.list_id) {
      const auto it = lists.find(*t.list_id);
      // A task whose list is unknown or out of sight is left out of both vectors below, keeping
      // their indices equal.
      if (it == lists.end() || hidden.at(it->first)) continue;
      list = it->second;
    }
    // Loose means not yet filed: a task with no parent that is in no list or in the Inbox. A
    // subtask is not loose wherever it lies.
    const bool loose = !t.parent_task_id && (!list || (inbox && list->id == *inbox));
    tasks.push_back({t.id, t.title, loose, domain::tagsFromJson(t.context_tags)});
    view.tasks.push_back(
        {t.id, t.title, list ? std::optional(list->name) : std::optional<std::string>()});
  }
  view.suggestions = domain::organizeSuggestions(tasks, names);
  return view;
}

}  // namespace tuvo::planning
