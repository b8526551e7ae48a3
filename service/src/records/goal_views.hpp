#pragma once
// Goals as the interface shows them: each goal with its key results in order, every key result's
// progress computed from the live data (its number, its linked tasks' completions, its linked
// list's tasks with their subtasks), the goal's progress, days left, overdue tracked tasks and
// advice; and the JSON of the Goal record.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>
#include <nlohmann/json.hpp>

#include "domain/zone.hpp"
#include "store/goals.hpp"

namespace tuvo::records {

// "Now" for a read: today, days left and overdue tasks follow the owner's zone.
struct GoalClock {
  domain::Zone zone = domain::Zone::utc();
  domain::Instant now;
};

struct LinkedTaskView {
  std::string id;
  std::string title;
  bool done = false;
};

struct KeyResultView {
  store::KeyResultRow row;
  std::vector<LinkedTaskView> linked_tasks;  // task kind: the tasks that still exist
  std::optional<std::string> list_name;      // list kind: the list, while it exists
  int list_completed = 0;
  int list_total = 0;
  int progress = 0;
};

struct GoalView {
  store::GoalRow row;
  std::vector<KeyResultView> key_results;
  int progress = 0;
  std::optional<int> days_left;
  int linked_overdue = 0;
  std::vector<std::string> recommendations;
};

// The owner's goals (only archived or only active ones when asked), oldest first.
std::vector<GoalView> read_goal_views(soci::session& sql, const std::string& owner_id,
                                      const GoalClock& clock,
                                      std::optional<bool> archived = std::nullopt);
// One goal; nothing when the owner has no such goal.
std::optional<GoalView> read_goal_view(soci::session& sql, const std::string& owner_id,
                                       const GoalClock& clock, const std::string& goal_id);

nlohmann::json goal_json(const GoalView& goal);
nlohmann::json goals_json(const std::vector<GoalView>& goals);

// The local day ("YYYY-MM-DD") of an instant in a zone.
std::string local_day(const domain::Zone& zone, domain::Instant at);

}  // namespace tuvo::records
