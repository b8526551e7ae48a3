/*
 * Works out the progress, overdue count, days left and recommendations of goals at read time and
 * writes them as JSON. Both read functions go through views, which loads the shared facts once,
 * groups the key results by goal and builds one view per goal. Key results are computed first,
 * because the goal's own figures are derived from theirs. The JSON functions only format finished
 * views and read nothing from the database.
 */
#include "records/goal_views.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "domain/goal_progress.hpp"
#include "domain/project_overview.hpp"
#include "domain/smart_filter.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/lists.hpp"

namespace tuvo::records {

namespace {

using std::chrono::floor;
using LocalDays = domain::LocalDays;

// Floor rounds towards the earlier day, so instants before 1970 also land on the right date.
LocalDays local_days(const domain::Zone& zone, domain::Instant at) {
  return floor<std::chrono::days>(zone.toLocal(at));
}

// Everything the key results of the owner's goals are computed from, read once per request.
struct Facts {
  // `children` points into this vector, so it must not grow or be reordered once that map is
  // filled. Moving a Facts keeps the pointers valid; a copy's pointers would still refer to the
  // original.
  std::vector<store::ListRow> lists;
  std::unordered_map<std::string, std::vector<const store::ListRow*>> children;  // by parent
  std::map<std::string, store::ListTaskCount> counts;
  std::unordered_map<std::string, std::vector<store::KeyResultTask>> tracked;  // by key result
  std::vector<store::OverdueTask> overdue;
  // The ids of `overdue` again, for lookup by task; the vector serves the search by list.
  std::set<std::string> overdue_ids;

  const store::ListRow* list(const std::string& id) const {
    const auto it = std::find_if(lists.begin(), lists.end(),
                                 [&](const store::ListRow& l) { return l.id == id; });
    return it == lists.end() ? nullptr : &*it;
  }

  // A linked list and the lists nested in it, as the lists tree shows them: an archived nested
  // list is left out with everything in it (the linked list itself counts even when archived).
  std::set<std::string> counted_lists(const store::ListRow& root) const {
    std::set<std::string> out{root.id};
    std::vector<const store::ListRow*> stack{&root};
    while (!stack.empty()) {
      const auto* list = stack.back();
      stack.pop_back();
      const auto it = children.find(list->id);
      if (it == children.end()) continue;
      for (const auto* child : it->second) {
        // An archived child is never pushed, so its own children are not reached: with A holding B
        // and archived C, and C holding D, the result is A and B. The failed insert skips a list
        // already seen, which also ends the walk if parents form a loop.
        if (child->archived || !out.insert(child->id).second) continue;
        stack.push_back(child);
      }
    }
    return out;
  }
};

// `goal_id` narrows only the tracked tasks; lists, counts and overdue tasks are read for the whole
// owner.
Facts read_facts(soci::session& sql, const std::string& owner_id, const GoalClock& clock,
                 const std::optional<std::string>& goal_id) {
  Facts f;
  f.lists = store::lists_of_owner(sql, owner_id);
  for (const auto& l : f.lists) {
    // `l` must stay a reference: the address stored is that of the element in `f.lists`.
    if (l.parent_id) f.children[*l.parent_id].push_back(&l);
  }
  f.counts = store::task_counts_by_list(sql, owner_id);
  for (auto& t : store::key_result_tasks(sql, owner_id, goal_id)) {
    f.tracked[t.key_result_id].push_back(std::move(t));
  }
  // The cutoff is the start of today in the clock's zone, not the current moment.
  const auto today = domain::dayWindow(clock.zone, clock.now).todayStart;
  f.overdue = store::overdue_tasks(sql, owner_id, domain::formatInstant(today));
  for (const auto& t : f.overdue) f.overdue_ids.insert(t.task_id);
  return f;
}

// `overdue` is shared by all key results of one goal. Being a set of task ids, it counts a task
// once even when it is tracked directly and also sits in a linked list.
KeyResultView key_result_view(store::KeyResultRow row, const Facts& f,
                              std::set<std::string>& overdue) {
  KeyResultView kr;
  kr.row = std::move(row);
  const auto& r = kr.row;
  if (r.kind == "task") {
    int done = 0;
    if (const auto it = f.tracked.find(r.id); it != f.tracked.end()) {
      for (const auto& t : it->second) {
        kr.linked_tasks.push_back({t.task_id, t.title, t.done});
        done += t.done ? 1 : 0;
        if (f.overdue_ids.count(t.task_id)) overdue.insert(t.task_id);
      }
    }
    kr.progress = domain::percentComplete(done, static_cast<int>(kr.linked_tasks.size()));
  } else if (r.kind == "list") {
    // With no linked list, or one not among the owner's lists, the name stays unset and both
    // counts stay as they were initialised.
    const auto* list = r.linked_list_id ? f.list(*r.linked_list_id) : nullptr;
    if (list != nullptr) {
      kr.list_name = list->name;
      const auto scope = f.counted_lists(*list);
      // Sums the whole subtree: 3 of 4 done in the linked list and 1 of 6 in a nested one give 4
      // of 10. A list without a counts entry adds nothing.
      for (const auto& id : scope) {
        if (const auto it = f.counts.find(id); it != f.counts.end()) {
          kr.list_total += it->second.total;
          kr.list_completed += it->second.completed;
        }
      }
      for (const auto& t : f.overdue) {
        if (t.list_id && scope.count(*t.list_id)) overdue.insert(t.task_id);
      }
    }
    kr.progress = domain::percentComplete(kr.list_completed, kr.list_total);
  } else {
    // Any kind other than "task" and "list" is computed as a metric.
    kr.progress = domain::metricProgress(r.start_value, r.target_value, r.current_value);
  }
  return kr;
}

GoalView goal_view(store::GoalRow row, std::vector<store::KeyResultRow> key_results, const Facts& f,
                   const GoalClock& clock) {
  GoalView g;
  g.row = std::move(row);
  std::set<std::string> overdue;
  std::vector<int> progress;
  domain::GoalFacts facts;
  for (auto& kr : key_results) {
    g.key_results.push_back(key_result_view(std::move(kr), f, overdue));
    const auto& view = g.key_results.back();
    progress.push_back(view.progress);
    // Collects key results with nothing to measure: no tracked tasks, or no list found. The flag
    // stored with the title is true for a list.
    if ((view.row.kind == "task" && view.linked_tasks.empty()) ||
        (view.row.kind == "list" && !view.list_name)) {
      facts.unlinked.push_back({view.row.title, view.row.kind == "list"});
    }
  }
  g.progress = domain::goalProgress(progress);
  // Valid only after the loop, when every key result has added its overdue tasks.
  g.linked_overdue = static_cast<int>(overdue.size());
  const auto created = domain::parseInstant(g.row.created_at);
  const auto target = g.row.target_date ? domain::parseInstant(*g.row.target_date) : std::nullopt;
  // Days are counted between local dates, not as spans of 24 hours: late on the 1st, a target at
  // the end of the 3rd is 2 days away. A target today gives 0 and a past one a negative number. A
  // missing or unreadable target date leaves `days_left` unset.
  if (target) {
    g.days_left = static_cast<int>(
        (local_days(clock.zone, *target) - local_days(clock.zone, clock.now)).count());
    if (created) facts.elapsed = domain::elapsedShare(*created, *target, clock.now);
  }
  facts.simpleMode = g.row.mode == "simple";
  facts.archived = g.row.is_archived;
  facts.progress = g.progress;
  facts.keyResults = static_cast<int>(g.key_results.size());
  facts.daysLeft = g.days_left;
  facts.linkedOverdue = g.linked_overdue;
  // Comes last because it reads the facts filled in above.
  g.recommendations = domain::goalRecommendations(facts);
  return g;
}

// When `goal_id` is given, `goals` must hold just that goal, as key results and tracked tasks are
// then read for it alone. The result keeps the order of `goals`.
std::vector<GoalView> views(soci::session& sql, const std::string& owner_id, const GoalClock& clock,
                            std::vector<store::GoalRow> goals,
                            const std::optional<std::string>& goal_id) {
  std::vector<GoalView> out;
  if (goals.empty()) return out;
  const auto facts = read_facts(sql, owner_id, clock, goal_id);
  std::unordered_map<std::string, std::vector<store::KeyResultRow>> by_goal;
  for (auto& kr : store::key_results_of_owner(sql, owner_id, goal_id)) {
    by_goal[kr.goal_id].push_back(std::move(kr));
  }
  out.reserve(goals.size());
  for (auto& goal : goals) {
    // Taken in its own statement because goal.id must be read before `goal` is moved, and the
    // order of arguments within one call is not fixed. A goal without key results gets an empty
    // vector from the map.
    auto key_results = std::move(by_goal[goal.id]);
    out.push_back(goal_view(std::move(goal), std::move(key_results), facts, clock));
  }
  return out;
}

// `linkedTaskIds` and `linkedTasks` are filled in the same pass, so their entries match by
// position.
nlohmann::json key_result_json(const KeyResultView& kr) {
  auto out = to_json(key_result_description(), kr.row);
  auto ids = nlohmann::json::array();
  auto tasks = nlohmann::json::array();
  for (const auto& t : kr.linked_tasks) {
    ids.push_back(t.id);
    tasks.push_back({{"id", t.id}, {"title", t.title}, {"done", t.done}});
  }
  out["linkedTaskIds"] = std::move(ids);
  out["linkedTasks"] = std::move(tasks);
  out["linkedListName"] = kr.list_name ? nlohmann::json(*kr.list_name) : nlohmann::json(nullptr);
  out["listCompleted"] = kr.list_completed;
  out["listTotal"] = kr.list_total;
  out["progress"] = kr.progress;
  return out;
}

}  // namespace

// `archived` selects goals only. Key results are read for all the owner's goals, and those of
// goals not selected stay unused in the grouping map.
std::vector<GoalView> read_goal_views(soci::session& sql, const std::string& owner_id,
                                      const GoalClock& clock, std::optional<bool> archived) {
  return views(sql, owner_id, clock, store::goals_of_owner(sql, owner_id, archived), std::nullopt);
}

std::optional<GoalView> read_goal_view(soci::session& sql, const std::string& owner_id,
                                       const GoalClock& clock, const std::string& goal_id) {
  auto goal = store::find_goal(sql, owner_id, goal_id);
  if (!goal) return std::nullopt;
  std::vector<store::GoalRow> one;
  one.push_back(std::move(*goal));
  auto out = views(sql, owner_id, clock, std::move(one), goal_id);
  // front() exists because views returns one view per goal passed in, here exactly one.
  return std::move(out.front());
}

nlohmann::json goal_json(const GoalView& g) {
  auto out = to_json(goal_description(), g.row);
  out["progress"] = g.progress;
  auto key_results = nlohmann::json::array();
  for (const auto& kr : g.key_results) key_results.push_back(key_result_json(kr));
  out["keyResults"] = std::move(key_results);
  out["stats"] = {
      {"daysLeft", g.days_left ? nlohmann::json(*g.days_left) : nlohmann::json(nullptr)},
      {"krCount", g.key_results.size()},
      {"linkedOverdue", g.linked_overdue}};
  out["recommendations"] = g.recommendations;
  // Constants, not taken from the view: the goals are looked up by their owner's id.
  out["access"] = "owner";
  out["shared"] = false;
  out["sharedBy"] = nullptr;
  return out;
}

nlohmann::json goals_json(const std::vector<GoalView>& goals) {
  auto out = nlohmann::json::array();
  for (const auto& g : goals) out.push_back(goal_json(g));
  return out;
}

// Gives the zero-padded date, such as 2024-03-05, on which `at` falls in `zone`.
std::string local_day(const domain::Zone& zone, domain::Instant at) {
  const std::chrono::year_month_day ymd{local_days(zone, at)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

}  // namespace tuvo::records
