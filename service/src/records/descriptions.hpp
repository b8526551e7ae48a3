#pragma once
// Every record the service keeps, each described once (see records/describe.hpp).
#include <string_view>

#include "records/describe.hpp"
#include "store/list_views.hpp"
#include "store/lists.hpp"
#include "store/preferences.hpp"
#include "store/statuses.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"
#include "store/users.hpp"
#include "store/workspaces.hpp"

namespace tuvo::records {

// Task: the `tasks` row as reads return it (with its subtask count and its parent's list).
const Record<store::TaskRead>& task_description();
// ListNode: the `lists` row; the tree, the counts and the sharing come from the read.
const Record<store::ListRow>& list_description();
const Record<store::StatusRow>& status_description();
const Record<store::TaskTypeRow>& task_type_description();
const Record<store::WorkspaceView>& workspace_description();
// Label: a label in use, with its task count (read from `task_labels`, never written as such).
const Record<store::LabelRow>& label_description();
// ListViewModes: the view each list was last shown in, keyed by list id.
const Record<store::ViewModeRow>& view_mode_description();
// ListViewStates: the user's saved ListViewState of each list, keyed by list id.
const Record<store::ViewStateRow>& view_state_description();
// Preferences: the user's opaque JSON values, keyed by preference key.
const Record<store::PreferenceRow>& preference_description();
// User: the signed-in account.
const Record<store::UserRow>& user_description();

// The JSON Schema of a ListViewState (the value domain::checkViewState keeps).
std::string_view view_state_schema();

}  // namespace tuvo::records
