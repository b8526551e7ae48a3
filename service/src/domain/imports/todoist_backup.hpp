#pragma once
// A Todoist account backup as its Sync API writes it: `projects` (nested by `parent_id`, the one
// with `inbox_project` true is the Inbox), `sections`, `items` (tasks; subtasks by `parent_id`),
// and optionally `labels` and `notes` (comments). Projects become lists (colours by Todoist's
// palette), sections the list's board columns, items tasks: priority 4 is high … 1 none, `due`
// (a day, a floating or a fixed time, its recurring `string`), `duration` in minutes as the
// estimate, `checked` items completed. Deleted entries are left out; archived projects and
// sections come in archived when `include_archived`, else they and their tasks are skipped.
#include <nlohmann/json.hpp>

#include "domain/imports/import_plan.hpp"
#include "domain/zone.hpp"

namespace tuvo::domain::imports {

struct TodoistCounts {
  int lists = 0;
  int sections = 0;
  int tasks = 0;     // top-level tasks
  int subtasks = 0;  // tasks inside another task
  int completed = 0;
  int skipped_archived = 0;  // tasks left out with their archived project or section
  int skipped_no_list = 0;   // tasks of a project the backup does not contain
};

struct TodoistImport {
  ImportPlan plan;
  TodoistCounts counts;
};

// Throws ImportRejected when `data` is not such a backup.
TodoistImport read_todoist_backup(const nlohmann::json& data, bool include_archived,
                                  const Zone& zone, const std::string& now);

// Todoist's colour names as "#rrggbb"; nothing for a name it does not have.
std::optional<std::string> todoist_colour(std::string_view name);

}  // namespace tuvo::domain::imports
