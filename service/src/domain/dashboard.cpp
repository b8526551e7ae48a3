/*
 * Computes the dashboard's figures from lists, per-list counts and completion times passed in,
 * keeping nothing between calls. totalsOf, workByList and stuckProjects take a set of visible ids,
 * such as visibleListIds returns, and skip lists outside it. The latter two walk the lists through
 * activeOrder, so archived branches drop out and sidebar order is kept. trendStart and
 * completionTrend both derive days through localDay, so they agree on the first day when given the
 * same zone and instant.
 */
#include "domain/dashboard.hpp"

#include "domain/forest.hpp"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace tuvo::domain {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The lists that may hold tasks and are not archived, in sidebar order (depth first, siblings by
// position, then creation time), as indices into `lists`, with the forest they come from.
struct ActiveOrder {
  Forest forest;
  std::vector<std::size_t> order;
};

// rows stays parallel to lists, so a row number from the forest is also an index into lists.
// Archived lists are marked excluded rather than left out; otherwise their children would look
// parentless and become roots.
ActiveOrder activeOrder(const std::vector<DashboardList>& lists) {
  std::vector<ForestRow> rows;
  rows.reserve(lists.size());
  for (const auto& l : lists) {
    std::optional<std::string_view> parent;
    if (l.parentId) parent = *l.parentId;
    rows.push_back({l.id, parent, l.position, l.createdAt, !l.archived});
  }
  ActiveOrder out{buildForest(rows), {}};
  for (const auto& entry : depthFirst(out.forest)) out.order.push_back(entry.row);
  return out;
}

const ListTaskStats* statsOf(const std::map<std::string, ListTaskStats>& byList,
                             const std::string& id) {
  const auto it = byList.find(id);
  return it == byList.end() ? nullptr : &it->second;
}

std::string formatDay(LocalDays day) {
  const std::chrono::year_month_day ymd{day};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buffer;
}

LocalDays localDay(const Zone& zone, Instant at) {
  // floor rounds towards the past, so times before 1970 also get the right day.
  return std::chrono::floor<std::chrono::days>(zone.toLocal(at));
}

}  // namespace

std::set<std::string> parseHiddenWorkspaces(std::string_view text) {
  std::set<std::string> out;
  while (!text.empty()) {
    const auto comma = text.find(',');
    // "a, ,b" yields a and b, as the middle item trims to nothing. Without a comma, substr takes
    // all the remaining text.
    const auto item = trimmed(text.substr(0, comma));
    if (!item.empty()) out.emplace(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

std::set<std::string> visibleListIds(const std::vector<DashboardList>& lists,
                                     const std::set<std::string>& hiddenWorkspaces,
                                     const std::optional<std::string>& personalWorkspaceId) {
  std::set<std::string> out;
  std::unordered_map<std::string_view, const DashboardList*> byId;
  for (const auto& l : lists) byId.emplace(l.id, &l);
  for (const auto& l : lists) {
    // Climb to the top-level ancestor; the step bound guards against a damaged (cyclic) chain.
    const DashboardList* root = &l;
    for (std::size_t steps = 0; root->parentId && steps < lists.size(); ++steps) {
      const auto parent = byId.find(*root->parentId);
      // A parent that is not in lists ends the climb, and the last list reached counts as the top.
      if (parent == byId.end()) break;
      root = parent->second;
    }
    // Only the top list's workspace matters; one set on a nested list is ignored. With no
    // workspace at all, the list stays visible.
    const auto& workspace = root->workspaceId ? root->workspaceId : personalWorkspaceId;
    if (!workspace || !hiddenWorkspaces.count(*workspace)) out.insert(l.id);
  }
  return out;
}

DashboardBuckets dashboardBuckets(const Zone& zone, Instant now) {
  return {filterQuery(SmartFilter::Today, zone, now, false, false),
          filterQuery(SmartFilter::Overdue, zone, now, false, false),
          filterQuery(SmartFilter::Next, zone, now, false, false)};
}

Totals totalsOf(const std::map<std::string, ListTaskStats>& byList, const ListTaskStats& unfiled,
                const std::set<std::string>& visible) {
  // Unfiled tasks belong to no list, so they count whatever is hidden.
  Totals out{unfiled.open, unfiled.completed};
  for (const auto& [id, stats] : byList) {
    if (!visible.count(id)) continue;
    out.open += stats.open;
    out.completed += stats.completed;
  }
  return out;
}

std::vector<ListWork> workByList(const std::vector<DashboardList>& lists,
                                 const std::map<std::string, ListTaskStats>& byList,
                                 const std::set<std::string>& visible) {
  std::vector<ListWork> out;
  for (const std::size_t i : activeOrder(lists).order) {
    const auto& list = lists[i];
    if (list.isFolder || !visible.count(list.id)) continue;
    ListWork work{list.id, list.name, 0, 0};
    // A list without stats stays in the result with zeros.
    if (const auto* stats = statsOf(byList, list.id)) {
      work.total = stats->total;
      work.completed = stats->completed;
    }
    out.push_back(std::move(work));
  }
  return out;
}

std::string stuckReason(int idleDays) {
  return "No progress in " + std::to_string(idleDays) + (idleDays == 1 ? " day" : " days");
}

std::vector<StuckProject> stuckProjects(const std::vector<DashboardList>& lists,
                                        const std::map<std::string, ListTaskStats>& byList,
                                        const std::set<std::string>& visible, Instant now) {
  const auto active = activeOrder(lists);
  std::vector<StuckProject> out;
  for (const std::size_t i : active.order) {
    const auto& list = lists[i];
    const bool underWay = list.projectStatus == "active" || list.projectStatus == "planning";
    if (!list.isProject || !underWay || !visible.count(list.id)) continue;
    // The project with its nested lists (archived ones are not in the forest's active part).
    long long open = 0;
    std::optional<Instant> last;
    // Needs no record of visited lists: i is reachable from a root and each list sits under one
    // parent, so the walk cannot meet a loop.
    std::vector<std::size_t> pending{i};
    while (!pending.empty()) {
      const std::size_t at = pending.back();
      pending.pop_back();
      if (const auto* stats = statsOf(byList, lists[at].id)) {
        open += stats->open;
        // The latest progress anywhere in the subtree counts, so one recent change in a nested
        // list keeps the whole project out of the result.
        if (stats->lastProgress && (!last || *stats->lastProgress > *last)) {
          last = stats->lastProgress;
        }
      }
      const auto& children = active.forest.children[at];
      pending.insert(pending.end(), children.begin(), children.end());
    }
    if (open == 0 || !last) continue;
    // Counts full 24-hour periods, not calendar days: 13 days 23 hours gives 13 and is skipped, 14
    // days 1 hour gives 14 and is reported. Progress later than now gives a negative count and is
    // skipped too.
    const auto idle = std::chrono::floor<std::chrono::days>(now - *last).count();
    if (idle < kStuckAfterDays) continue;
    const int days = static_cast<int>(idle);
    out.push_back({list.id, list.name, stuckReason(days), open, days});
  }
  // Stability keeps sidebar order among projects with equal idle days.
  std::stable_sort(out.begin(), out.end(), [](const StuckProject& a, const StuckProject& b) {
    return a.idleDays > b.idleDays;
  });
  return out;
}

Instant trendStart(const Zone& zone, Instant now) {
  // Steps back in calendar days and then asks the zone for the start, so a clock change in between
  // does not shift the result. If today is the 20th, the first day is the 7th.
  return zone.startOfDay(localDay(zone, now) - std::chrono::days{kTrendDays - 1});
}

std::vector<TrendDay> completionTrend(const Zone& zone, Instant now,
                                      const std::vector<Instant>& completions) {
  const LocalDays today = localDay(zone, now);
  const LocalDays first = today - std::chrono::days{kTrendDays - 1};
  std::vector<TrendDay> out;
  out.reserve(kTrendDays);
  // Each day gets its entry up front, so days without completions still appear with 0.
  for (int i = 0; i < kTrendDays; ++i) out.push_back({formatDay(first + std::chrono::days{i}), 0});
  for (const Instant at : completions) {
    const auto index = (localDay(zone, at) - first).count();
    // The range test comes before the cast, which would turn a negative index into a huge one.
    // With the 7th as first day, a completion on the 9th adds to index 2.
    if (index >= 0 && index < kTrendDays) ++out[static_cast<std::size_t>(index)].completed;
  }
  return out;
}

}  // namespace tuvo::domain
