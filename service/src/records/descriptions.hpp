#pragma once
// Every record the service keeps, each described once (see records/describe.hpp).
#include <string_view>

#include "records/describe.hpp"
#include "store/attachments.hpp"
#include "store/goals.hpp"
#include "store/lists.hpp"
#include "store/notes.hpp"
#include "store/statuses.hpp"
#include "store/task_details.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"
#include "store/time_tracking.hpp"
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
// Attachment: the `task_attachments` row; its file addresses are made by the reader.
const Record<store::AttachmentRow>& attachment_description();
// Note: the whole `notes` row; NoteSummary: the vault row (the excerpt instead of the body).
const Record<store::NoteRow>& note_description();
const Record<store::NoteRow>& note_summary_description();
// ActiveTimer: the `focus_timers` row; `accumulatedSeconds` is worked out from its spans.
const Record<store::FocusTimerRow>& active_timer_description();
// TimeEntry: the `time_entries` row with its task's title.
const Record<store::TimeEntryRow>& time_entry_description();
// Goal and KeyResult: the rows; progress, key results, links and advice come from the read
// (records/goal_views.hpp).
const Record<store::GoalRow>& goal_description();
const Record<store::KeyResultRow>& key_result_description();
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

// What the task editor shows about a task (store/task_details.hpp). TaskListMembership: one list
// the task is posted in (the home list is made by the read). LinkRef and TaskRef: a task as a
// link names it, or as a title search finds it. LinkedNote: a note linked to a task.
// TaskComment: a `task_comments` row with its author (`author`, written by the reader).
// TaskActivity: a `task_activity` row with its actor (`actor`, or null).
const Record<store::MembershipRow>& membership_description();
const Record<store::TaskLinkRef>& link_ref_description();
const Record<store::TaskLinkRef>& task_ref_description();
const Record<store::NoteRef>& linked_note_description();
const Record<store::CommentRow>& comment_description();
const Record<store::ActivityRow>& activity_description();

// The JSON Schema of a ListViewState (the value domain::checkViewState keeps).
std::string_view view_state_schema();

}  // namespace tuvo::records
