#pragma once
// The board read: the tasks of a list (scope "list"), of a list and its nested lists (scope
// "nested"), or of every list (no list), laid out in columns by status, by list, or by status in
// one swimlane per list. Cards are the tasks whose parent is not on the board; deferred tasks are
// left out; completed ones stay (the completed column shows them).
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/board_layout.hpp"
#include "store/tasks.hpp"

namespace tuvo::reads {

struct BoardQuery {
  std::optional<std::string> list_id;  // nothing: every list (archived ones left out)
  bool nested = false;
  domain::BoardGroupBy group_by = domain::BoardGroupBy::Status;
};

struct Board {
  std::vector<store::TaskRead> cards;  // in list order
  domain::BoardLayout layout;
};
Board board(soci::session& sql, const std::string& user_id, const BoardQuery& query);

}  // namespace tuvo::reads
