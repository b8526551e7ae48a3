/*
 * Sorts a board's tasks once and files their ids into columns, so each column inherits the sorted
 * order. For status boards, StatusColumns builds its columns from the statuses, then place is
 * called task by task and may append more. Columns are referred to by index because the vector can
 * grow, and index 0 is the none column. Swimlanes are cut from the same placement once the number
 * of columns is final. Grouping by list takes a separate path that ignores statuses.
 */
#include "domain/board_layout.hpp"

#include <algorithm>
#include <unordered_map>

namespace tuvo::domain {

namespace {

const std::string kNone{kNoneColumn};

// Returns pointers into tasks, so the vector must outlive the result and stay unchanged. The final
// tie-break on id makes the order of distinct tasks independent of their input order.
std::vector<const BoardTask*> orderedTasks(const std::vector<BoardTask>& tasks) {
  std::vector<const BoardTask*> ordered;
  ordered.reserve(tasks.size());
  for (const auto& task : tasks) ordered.push_back(&task);
  std::stable_sort(ordered.begin(), ordered.end(), [](const BoardTask* a, const BoardTask* b) {
    if (a->position != b->position) return a->position < b->position;
    if (a->createdAt != b->createdAt) return a->createdAt < b->createdAt;
    return a->id < b->id;
  });
  return ordered;
}

// Status columns and a function placing a task in one of them.
class StatusColumns {
 public:
  explicit StatusColumns(const BoardInput& input) : allKeyer_(input.statuses) {
    // Stores pointers into the caller's input, which has to outlive this object.
    for (const auto& status : input.statuses) known_.emplace(status.id, &status);
    // Goes in before any other column, because place returns 0 for tasks without a known status.
    columns_.push_back(BoardColumn{kNone, std::string{kNoStatusLabel}, {}, false, {}, {}});
    if (input.singleListId) {
      buildSingleList(input);
    } else {
      buildNested(input);
    }
  }

  // The index of the task's column, adding an extra column for a status outside the board.
  std::size_t place(const BoardTask& task) {
    if (!task.statusId) return 0;
    const auto known = known_.find(*task.statusId);
    if (known == known_.end()) return 0;
    const StatusInfo& status = *known->second;
    // Lookups run from narrowest to widest: the exact id, then the key under the keyer that built
    // the columns, then the key over every known status.
    if (const auto it = byStatusId_.find(status.id); it != byStatusId_.end()) return it->second;
    if (const auto it = byKey_.find(keyer().keyOf(status)); it != byKey_.end()) return it->second;
    // Judged over every known status: an unkeyed "To Do" column takes a keyed global "To Do".
    if (const auto it = byAllKey_.find(allKeyer_.keyOf(status)); it != byAllKey_.end()) {
      return it->second;
    }
    const std::size_t index = columns_.size();
    columns_.push_back(
        BoardColumn{"status:" + status.id, status.name, {}, status.isCompleted, status.id, {}});
    byStatusId_.emplace(status.id, index);
    return index;
  }

  std::vector<BoardColumn>& columns() { return columns_; }

 private:
  // Columns are registered and looked up through this one choice, so their keys match.
  // buildSingleList must therefore set boardKeyer_ before its first addColumn.
  const StatusKeyer& keyer() const { return boardKeyer_ ? *boardKeyer_ : allKeyer_; }

  void buildSingleList(const BoardInput& input) {
    std::vector<StatusInfo> chosen;
    for (const auto& s : input.statuses) {
      if (s.listId == input.singleListId) chosen.push_back(s);
    }
    // A list without statuses of its own falls back to those that belong to no list.
    if (chosen.empty()) {
      for (const auto& s : input.statuses) {
        if (!s.listId) chosen.push_back(s);
      }
    }
    boardKeyer_.emplace(chosen);
    for (const auto& status : unifyStatuses(chosen, *boardKeyer_)) {
      addColumn(status, false);
    }
    // Statuses merged into a column (same meaning) still land in it by id.
    for (const auto& status : chosen) {
      const auto it = byKey_.find(boardKeyer_->keyOf(status));
      if (it == byKey_.end()) continue;
      // emplace leaves existing entries alone, so a column's own status keeps its index. If
      // statuses a and b share a key at column 1, both ids lead to 1.
      byStatusId_.emplace(status.id, it->second);
      byAllKey_.try_emplace(allKeyer_.keyOf(status), it->second);
    }
  }

  void buildNested(const BoardInput& input) {
    std::set<std::string> used;
    for (const auto& task : input.tasks) {
      // Status ids missing from known_ are left out here; place sends their tasks to column 0.
      if (task.statusId && known_.count(*task.statusId)) used.insert(*task.statusId);
    }
    for (const auto& status : unifiedStatusesFor(input.statuses, used, allKeyer_)) {
      addColumn(status, true);
    }
  }

  void addColumn(const StatusInfo& status, bool merged) {
    const std::size_t index = columns_.size();
    BoardColumn column{"status:" + status.id, status.name, {}, status.isCompleted, {}, {}};
    // A merged column can stand for the statuses of several lists, so it carries the shared key
    // instead of one status id.
    if (merged && status.canonicalKey) {
      column.canonicalKey = status.canonicalKey;
    } else {
      column.statusId = status.id;
    }
    columns_.push_back(std::move(column));
    byKey_.emplace(keyer().keyOf(status), index);
    byStatusId_.emplace(status.id, index);
  }

  StatusKeyer allKeyer_;
  std::optional<StatusKeyer> boardKeyer_;
  std::unordered_map<std::string, const StatusInfo*> known_;
  std::unordered_map<std::string, std::size_t> byKey_;
  std::unordered_map<std::string, std::size_t> byAllKey_;
  std::unordered_map<std::string, std::size_t> byStatusId_;
  std::vector<BoardColumn> columns_;
};

BoardLayout layoutByList(const BoardInput& input) {
  BoardLayout layout;
  layout.columns.push_back(BoardColumn{kNone, std::string{kNoListLabel}, {}, false, {}, {}});
  std::unordered_map<std::string, std::size_t> byList;
  for (const auto& list : input.lists) {
    byList.emplace(list.id, layout.columns.size());
    layout.columns.push_back(BoardColumn{"list:" + list.id, list.name, {}, false, {}, {}});
  }
  for (const BoardTask* task : orderedTasks(input.tasks)) {
    // Stays 0, the none column, for a task without a list or with one that is not in the input.
    std::size_t index = 0;
    if (task->listId) {
      if (const auto it = byList.find(*task->listId); it != byList.end()) index = it->second;
    }
    layout.columns[index].taskIds.push_back(task->id);
  }
  return layout;
}

}  // namespace

std::optional<BoardGroupBy> parseBoardGroupBy(std::string_view name) {
  if (name == "status") return BoardGroupBy::Status;
  if (name == "list") return BoardGroupBy::List;
  if (name == "status_swimlane") return BoardGroupBy::StatusSwimlane;
  return std::nullopt;
}

BoardLayout layoutBoard(const BoardInput& input) {
  if (input.groupBy == BoardGroupBy::List) return layoutByList(input);

  StatusColumns columns{input};
  const auto ordered = orderedTasks(input.tasks);
  std::vector<std::size_t> columnOf;
  columnOf.reserve(ordered.size());
  for (const BoardTask* task : ordered) {
    // place may reallocate the columns, so keep the index and fetch the column only after it
    // returns.
    const std::size_t index = columns.place(*task);
    columns.columns()[index].taskIds.push_back(task->id);
    columnOf.push_back(index);
  }

  BoardLayout layout;
  // Moves the columns out, so place must not be called after this.
  layout.columns = std::move(columns.columns());
  if (input.groupBy != BoardGroupBy::StatusSwimlane) return layout;

  // One lane per list in display order, then tasks without a list; empty lanes are left out.
  std::unordered_map<std::string, std::size_t> laneOfList;
  std::vector<BoardLane> lanes;
  for (const auto& list : input.lists) {
    laneOfList.emplace(list.id, lanes.size());
    lanes.push_back(BoardLane{"list:" + list.id, list.name, {}});
  }
  const std::size_t noListLane = lanes.size();
  lanes.push_back(BoardLane{kNone, std::string{kNoListLabel}, {}});
  // Indexed by lane, then by column, and sized only now because placing may have added columns.
  // Two lists give lanes 0 and 1, with lane 2 for tasks without a list.
  std::vector<std::vector<std::vector<std::string>>> cells(
      lanes.size(), std::vector<std::vector<std::string>>(layout.columns.size()));
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    std::size_t lane = noListLane;
    if (ordered[i]->listId) {
      if (const auto it = laneOfList.find(*ordered[i]->listId); it != laneOfList.end()) {
        lane = it->second;
      }
    }
    cells[lane][columnOf[i]].push_back(ordered[i]->id);
  }
  // Set even when no lane is kept, so a swimlane board without tasks has an empty vector rather
  // than no value.
  layout.swimlanes.emplace();
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    const bool empty = std::all_of(cells[lane].begin(), cells[lane].end(),
                                   [](const auto& cell) { return cell.empty(); });
    if (empty) continue;
    // A kept lane gets a cell for every column, empty ones included, so lanes line up.
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
      lanes[lane].cells.emplace_back(layout.columns[c].key, std::move(cells[lane][c]));
    }
    layout.swimlanes->push_back(std::move(lanes[lane]));
  }
  return layout;
}

}  // namespace tuvo::domain
