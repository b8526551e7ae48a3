#pragma once
// Reads of tasks: a flat read (a smart filter, or a list), the forest of a list or of the whole
// account, and one task's subtree.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/forest.hpp"
#include "domain/smart_filter.hpp"
#include "store/tasks.hpp"

namespace tuvo::reads {

// The tasks `query` selects, of one of the user's lists when given (404 for another's).
std::vector<store::TaskRead> filtered_tasks(soci::session& sql, const std::string& user_id,
                                            const domain::FilterQuery& query,
                                            const std::optional<std::string>& list_id);

struct TreeQuery {
  std::optional<std::string> list_id;  // nothing: every task of the account
  bool nested = false;                 // the list and the lists inside it
  bool include_completed = false;
  bool include_hidden = false;
};
// Rows and their forest. A subtask whose parent is in scope but filtered out goes with its
// parent; one whose parent lives outside the scope is a root.
struct TaskTree {
  std::vector<store::TaskRead> rows;
  domain::Forest forest;
};
TaskTree task_tree(soci::session& sql, const std::string& user_id, const TreeQuery& query);

// The task (404 unless the user's) with everything below it; `root` indexes the task.
struct Subtree {
  std::vector<store::TaskRead> rows;
  domain::Forest forest;
  std::size_t root = 0;
};
Subtree task_subtree(soci::session& sql, const std::string& user_id, const std::string& id);

}  // namespace tuvo::reads
