// The columns of a board read: by status, by list, or status columns repeated in one swimlane per
// list.
//
// Status columns. A single list's board (scope "list" with a list) uses its board statuses
// (boardStatusesFor); a task lands in the column of its status, or of a status that means the same
// thing; a task whose status is not on the board gets an extra column after the board's own, named
// after that status. Over nested lists (or all lists) the columns are the unified statuses
// (unifiedStatusesFor), so the same status of several lists is one column; such a column carries
// its canonical key when it has one (a card dropped there takes the global status with that key),
// otherwise the id of its representative status.
//
// "none" is always the first column: tasks without a (known) status, or without a list when
// grouping by list. List columns ("list:" + id) follow the lists in display order. In every column
// tasks are ordered by position, then creation time.
#pragma once

#include "domain/statuses.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tuvo::domain {

enum class BoardGroupBy { Status, List, StatusSwimlane };
std::optional<BoardGroupBy> parseBoardGroupBy(std::string_view name);

inline constexpr std::string_view kNoneColumn = "none";
inline constexpr std::string_view kNoStatusLabel = "No Status";
inline constexpr std::string_view kNoListLabel = "No list";

struct BoardTask {
  std::string id;
  std::optional<std::string> listId;
  std::optional<std::string> statusId;
  double position = 0;
  std::string createdAt;  // wire form, so text order is time order
};

struct BoardList {
  std::string id;
  std::string name;
};

struct BoardInput {
  BoardGroupBy groupBy = BoardGroupBy::Status;
  // The single list whose board statuses make the columns; nothing for a board over nested lists.
  std::optional<std::string> singleListId;
  std::vector<BoardTask> tasks;
  std::vector<StatusInfo> statuses;  // every status the user knows
  std::vector<BoardList> lists;      // the lists in scope that hold tasks, in display order
};

struct BoardColumn {
  std::string key;
  std::string label;
  std::vector<std::string> taskIds;
  bool isCompleted = false;
  std::optional<std::string> statusId;
  std::optional<std::string> canonicalKey;
};

struct BoardLane {
  std::string key;
  std::string label;
  std::vector<std::pair<std::string, std::vector<std::string>>> cells;  // in column order
};

struct BoardLayout {
  std::vector<BoardColumn> columns;
  std::optional<std::vector<BoardLane>> swimlanes;
};

BoardLayout layoutBoard(const BoardInput& input);

}  // namespace tuvo::domain
