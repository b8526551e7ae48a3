#pragma once
// A TickTick backup in the shapes of its API: `folders` (project groups), `projects` (lists; in a
// folder by `groupId`, `closed` ones archived), `columns` (a project's board columns) and `tasks`
// (`projectId`, `columnId`, `parentId`, checklist `items`, `status` 0 open / 2 done / -1 won't do,
// `priority` 0/1/3/5, `dueDate` and `startDate` with `isAllDay` and `timeZone`, `repeatFlag` as an
// RRULE, `repeatFrom` "1" counting from completion, `reminders` as triggers, `tags`). Tasks of
// the inbox ("inbox…" project ids) go to the Inbox; checklist items become subtasks. The older
// names `projectGroups`, `projectProfiles` and `syncTaskBean.update` are read too.
#include <nlohmann/json.hpp>

#include "domain/imports/import_plan.hpp"
#include "domain/zone.hpp"

namespace tuvo::domain::imports {

struct TickTickCounts {
  int folders = 0;
  int lists = 0;
  int statuses = 0;
  int tasks = 0;
  int subtasks = 0;
  int completed = 0;
  int skipped_closed = 0;   // tasks of closed projects, when those are left out
  int skipped_no_list = 0;  // tasks of a project the backup does not contain
};

struct TickTickImport {
  ImportPlan plan;
  TickTickCounts counts;
};

TickTickImport read_ticktick_backup(const nlohmann::json& data, bool include_closed,
                                    const Zone& zone, const std::string& now);

}  // namespace tuvo::domain::imports
