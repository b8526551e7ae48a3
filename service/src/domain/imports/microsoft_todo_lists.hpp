#pragma once
// Microsoft To Do lists as the Microsoft Graph service returns them: an array of todoTaskList
// (`displayName`, `wellknownListName` "defaultList" for the built-in Tasks list, which goes to the
// Inbox), each with its `tasks` (todoTask: `title`, `body` as text or HTML, `importance`,
// `status`, `dueDateTime`/`startDateTime`/`reminderDateTime`/`completedDateTime` as a wall-clock
// time and a zone, `recurrence.pattern`, `categories`, and `checklistItems`, the steps, which
// become subtasks). The array may also come wrapped as a Graph collection ({"value": […]}) or as
// {"lists": […]}; tasks listed apart, in a top-level `tasks` array, find their list by `listId`.
#include <nlohmann/json.hpp>

#include "domain/imports/import_plan.hpp"
#include "domain/zone.hpp"

namespace tuvo::domain::imports {

struct MicrosoftTodoCounts {
  int lists = 0;
  int tasks = 0;
  int subtasks = 0;  // steps
  int completed = 0;
  int skipped_no_list = 0;
};

struct MicrosoftTodoImport {
  ImportPlan plan;
  MicrosoftTodoCounts counts;
};

MicrosoftTodoImport read_microsoft_todo(const nlohmann::json& data, const Zone& zone,
                                        const std::string& now);

}  // namespace tuvo::domain::imports
