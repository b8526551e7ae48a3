#pragma once
// The workspace export ("export.json"): every list and folder, status and task of the account, in
// display order (lists as a tree walked depth first, tasks by list and then as trees), each once,
// naming the others by id. It is written so that importing it into a clean account and exporting
// again gives the same document, ids aside.
//
//   {"format": "tuvo-workspace", "version": 1, "exportedAt": …,
//    "lists":    [{id, name, parentListId, isFolder, position, isArchived, color, icon, isProject,
//                  projectStatus, outcome, moveCompletedToStatus, notifyTaskAdded,
//                  notifyTaskCompleted, defaultView, createdAt, updatedAt}],
//    "statuses": [{id, name, listId, position, color, isCompleted, canonicalKey, createdAt,
//                  updatedAt}],
//    "tasks":    [the Task record, flat: parentTaskId instead of children]}
//
// Reading one back checks every field as the task and list endpoints would (with the entry named
// in the message) and every reference between entries. A complete account export is accepted too
// (its "workspace" member is read).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/imports/import_plan.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/tasks.hpp"

namespace tuvo::records {

inline constexpr const char* kWorkspaceFormat = "tuvo-workspace";
inline constexpr const char* kAccountFormat = "tuvo-account";

nlohmann::json workspace_document(std::vector<store::ListRow> lists,
                                  std::vector<store::StatusRow> statuses,
                                  std::vector<store::TaskRead> tasks,
                                  const std::string& exported_at);

// Throws domain::imports::ImportRejected naming the first fault.
domain::imports::ImportPlan read_workspace_document(const nlohmann::json& document);

}  // namespace tuvo::records
