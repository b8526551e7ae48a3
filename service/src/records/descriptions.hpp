#pragma once
// The records of the task area, each described once (see records/describe.hpp).
#include "records/describe.hpp"
#include "store/attachments.hpp"
#include "store/goals.hpp"
#include "store/lists.hpp"
#include "store/notes.hpp"
#include "store/statuses.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"
#include "store/time_tracking.hpp"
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

}  // namespace tuvo::records
