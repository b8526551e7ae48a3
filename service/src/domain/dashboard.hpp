// The dashboard's aggregation rules: which lists count (hidden workspaces are left out), the
// task buckets (the smart filters "today", "overdue" and "next", so the dashboard agrees with the
// filter pages), work per list, stuck projects and the fourteen-day completion trend, all in the
// reader's time zone.
#pragma once

#include "domain/instant.hpp"
#include "domain/smart_filter.hpp"
#include "domain/zone.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

// Days in the completion trend (the last one is today).
inline constexpr int kTrendDays = 14;
// A project whose tasks have seen no change and no completion for this long is stuck.
inline constexpr int kStuckAfterDays = 14;

// The `hidden` query value: workspace ids joined by ","; blanks and empty items are ignored.
std::set<std::string> parseHiddenWorkspaces(std::string_view text);

// What the dashboard needs of a list.
struct DashboardList {
  std::string id;
  std::optional<std::string> parentId;
  std::optional<std::string> workspaceId;  // nothing: the owner's personal workspace
  std::string name;
  double position = 0;
  std::string createdAt;
  bool isFolder = false;
  bool archived = false;
  bool isProject = false;
  std::string projectStatus = "active";
};

// The lists that are not in a hidden workspace. A list belongs to the workspace of its top-level
// ancestor (nested lists follow their parent), and a list without a workspace to the personal
// one.
std::set<std::string> visibleListIds(const std::vector<DashboardList>& lists,
                                     const std::set<std::string>& hiddenWorkspaces,
                                     const std::optional<std::string>& personalWorkspaceId);

// The smart filters whose tasks the dashboard lists.
struct DashboardBuckets {
  FilterQuery today;
  FilterQuery overdue;
  FilterQuery next;
};
DashboardBuckets dashboardBuckets(const Zone& zone, Instant now);

// The tasks filed in one list (or in no list), as counted by the store.
struct ListTaskStats {
  long long total = 0;
  long long completed = 0;
  long long open = 0;  // open and not deferred
  // The latest change or completion of any of its tasks.
  std::optional<Instant> lastProgress;
};

// Open and completed tasks over the visible lists and the tasks filed in no list.
struct Totals {
  long long open = 0;
  long long completed = 0;
};
Totals totalsOf(const std::map<std::string, ListTaskStats>& byList, const ListTaskStats& unfiled,
                const std::set<std::string>& visible);

struct ListWork {
  std::string listId;
  std::string name;
  long long total = 0;
  long long completed = 0;
};
// Every visible list that can hold tasks (not folders, not archived nor inside an archived list),
// in sidebar order, with its own tasks (subtasks included; nested lists count for themselves).
std::vector<ListWork> workByList(const std::vector<DashboardList>& lists,
                                 const std::map<std::string, ListTaskStats>& byList,
                                 const std::set<std::string>& visible);

struct StuckProject {
  std::string listId;
  std::string name;
  std::string reason;
  long long openCount = 0;
  int idleDays = 0;
};
// Visible projects in planning or active (not archived) whose tasks, over the project and its
// nested lists, include open ones but have not changed nor been completed for kStuckAfterDays.
// The longest idle first, then in sidebar order.
std::vector<StuckProject> stuckProjects(const std::vector<DashboardList>& lists,
                                        const std::map<std::string, ListTaskStats>& byList,
                                        const std::set<std::string>& visible, Instant now);
// "No progress in 15 days".
std::string stuckReason(int idleDays);

struct TrendDay {
  std::string date;  // local calendar day "YYYY-MM-DD"
  long long completed = 0;
};
// The instant the trend's first day begins: local midnight kTrendDays - 1 days before today.
Instant trendStart(const Zone& zone, Instant now);
// kTrendDays local days, oldest first, the last one today, each with the completions on it.
// Completions outside those days are ignored.
std::vector<TrendDay> completionTrend(const Zone& zone, Instant now,
                                      const std::vector<Instant>& completions);

}  // namespace tuvo::domain
