/*
 * Describes the stored rows field by field, so that SQL columns, JSON keys and schemas come from
 * one place. Each public function builds its Record once, on the first call, and returns a
 * reference to that same static object afterwards. A field with an empty name is stored or read
 * but not sent, and one with an empty column is filled in outside the table. Computed fields carry
 * SQL that relies on table aliases (t, p, s, y, w, l, u), so a read using a description must
 * define the aliases its expressions mention.
 */
#include "records/descriptions.hpp"

namespace tuvo::records {

namespace {

// The weekdays key is optional, since "required" names just mode, freq and interval. A rule such
// as {"mode":"fixed","freq":"week","interval":2,"weekdays":[1,3]} fits. An interval of 0 does not,
// because the minimum is 1.
constexpr std::string_view kRecurrenceRule =
    R"({"type":"object","required":["mode","freq","interval"],"properties":{)"
    R"("mode":{"enum":["fixed","afterCompletion"]},)"
    R"("freq":{"enum":["day","week","month","year"]},)"
    R"("interval":{"type":"integer","minimum":1},)"
    R"("weekdays":{"type":"array","items":{"type":"integer","minimum":0,"maximum":6}}}})";
// Shared by the tag fields and by several extra keys. Records keep schema texts as string_view and
// do not copy them, so a schema given to a field must live as long as the static record does.
// Literals and these constants do; a temporary std::string would leave a dangling view.
constexpr std::string_view kTextArray = R"({"type":"array","items":{"type":"string"}})";
// For task types. Tasks use the list below, which also accepts "any".
constexpr std::string_view kBestTime = R"({"enum":["morning","afternoon","evening"]})";
constexpr std::string_view kTaskBestTime = R"({"enum":["morning","afternoon","evening","any"]})";
constexpr std::string_view kPriority = R"({"type":"integer","enum":[0,1,2,3]})";
constexpr std::string_view kViewMode = R"({"enum":["list","board","gantt"]})";
// Refers to the schema by name instead of repeating it. The catalog has to register kViewState as
// ListViewState, or this reference leads nowhere.
constexpr std::string_view kViewStateRef = R"({"$ref":"#/components/schemas/ListViewState"})";
// An empty schema puts no limit on the value, so a string, a number, an object or null fits it.
constexpr std::string_view kAnyJson = "{}";
// There is no "required" list, so a state may carry just some of the settings, and {} fits too.
// The names due, status and assignee appear twice, under fields and under fieldOrder, so a new
// field has to be added in both places.
constexpr std::string_view kViewState =
    R"({"type":"object","properties":{)"
    R"("sort":{"enum":["modified-desc","modified-asc","created-desc","created-asc","manual",)"
    R"("priority-desc","priority-asc","effort-asc","effort-desc"]},)"
    R"("completed":{"type":"boolean"},"hidden":{"type":"boolean"},)"
    R"("fields":{"type":"object","properties":{"due":{"type":"boolean"},)"
    R"("status":{"type":"boolean"},"assignee":{"type":"boolean"}}},)"
    R"("fieldOrder":{"type":"array","items":{"enum":["due","status","assignee"]}},)"
    R"("groupBy":{"enum":["none","status","date","priority"]},)"
    R"("boardGroupBy":{"enum":["status","list","status_swimlane"]},)"
    R"("boardDensity":{"enum":["normal","compact"]}}})";

using store::TaskRead;
using store::TaskRow;

}  // namespace

// The row is a TaskRead, which wraps the stored TaskRow and adds values worked out by the read.
// Stored fields therefore take a two-step path: &TaskRead::task followed by &TaskRow::title
// reaches row.task.title. The computed ones sit directly in TaskRead. Both id and owner_id are
// keys, so an update identifies the task by the two together.
const Record<TaskRead>& task_description() {
  // The expressions expect the task as t and its parent as p. The subtask count takes in direct
  // children only, done or not: if A has children B and C, and B has child D, A counts 2 and B
  // counts 1. A task is blocked while at least one task it depends on has no completed_at: with
  // one dependency finished and one open, EXISTS finds the open one and gives 1. With no
  // dependencies, or when the inner join finds no task for them, it gives 0.
  static const Record<TaskRead> record{
      "Task",
      {
          field<&TaskRead::task, &TaskRow::id>("id", "id", Stored::Key),
          field<&TaskRead::task, &TaskRow::owner_id>("owner_id", "", Stored::Key),
          field<&TaskRead::task, &TaskRow::title>("title", "title"),
          field<&TaskRead::task, &TaskRow::description>("description", "description"),
          field<&TaskRead::task, &TaskRow::list_id>("list_id", "listId"),
          field<&TaskRead::task, &TaskRow::parent_task_id>("parent_task_id", "parentTaskId"),
          field<&TaskRead::task, &TaskRow::status_id>("status_id", "statusId"),
          field<&TaskRead::task, &TaskRow::priority>("priority", "priority", Stored::Column,
                                                     Wire::Plain, kPriority),
          field<&TaskRead::task, &TaskRow::position>("position", "position"),
          field<&TaskRead::task, &TaskRow::due_at>("due_at", "dueAt", Stored::Column,
                                                   Wire::Instant),
          field<&TaskRead::task, &TaskRow::start_at>("start_at", "startAt", Stored::Column,
                                                     Wire::Instant),
          field<&TaskRead::task, &TaskRow::completed_at>("completed_at", "completedAt",
                                                         Stored::Column, Wire::Instant),
          field<&TaskRead::task, &TaskRow::hide_until>("hide_until", "hideUntil", Stored::Column,
                                                       Wire::Instant),
          field<&TaskRead::task, &TaskRow::remind_at>("remind_at", "remindAt", Stored::Column,
                                                      Wire::Instant),
          field<&TaskRead::task, &TaskRow::context_tags>(
              "context_tags", "contextTags", Stored::Column, Wire::JsonText, kTextArray),
          field<&TaskRead::task, &TaskRow::effort>("effort", "effort"),
          field<&TaskRead::task, &TaskRow::is_next_action>("is_next_action", "isNextAction"),
          field<&TaskRead::task, &TaskRow::recurrence>("recurrence", "recurrence", Stored::Column,
                                                       Wire::JsonText, kRecurrenceRule),
          field<&TaskRead::task, &TaskRow::task_type>("task_type", "type"),
          field<&TaskRead::task, &TaskRow::best_time>("best_time", "bestTime", Stored::Column,
                                                      Wire::Plain, kTaskBestTime),
          field<&TaskRead::task, &TaskRow::assignee_id>("assignee_id", "assigneeId"),
          field<&TaskRead::task, &TaskRow::created_at>("created_at", "createdAt", Stored::Created,
                                                       Wire::Instant),
          field<&TaskRead::task, &TaskRow::updated_at>("updated_at", "updatedAt", Stored::Column,
                                                       Wire::Instant),
          field<&TaskRead::task, &TaskRow::recurrence_origin>("recurrence_origin", ""),
          field<&TaskRead::task, &TaskRow::next_occurrence_id>("next_occurrence_id", ""),
          field<&TaskRead::task, &TaskRow::status_before_completion>("status_before_completion",
                                                                     ""),
          computed<&TaskRead::subtask_count>(
              "(SELECT COUNT(*) FROM tasks c WHERE c.parent_task_id = t.id)", "subtask_count",
              "subtaskCount"),
          computed<&TaskRead::attachment_count>(
              "(SELECT COUNT(*) FROM task_attachments a WHERE a.task_id = t.id)",
              "attachment_count", "attachmentCount"),
          computed<&TaskRead::parent_list_id>("p.list_id", "parent_list_id", ""),
          // Waits on a task that is still open.
          computed<&TaskRead::blocked>(
              "CASE WHEN EXISTS (SELECT 1 FROM task_dependencies d JOIN tasks b ON"
              " b.id = d.depends_on_id WHERE d.task_id = t.id AND b.completed_at IS NULL)"
              " THEN 1 ELSE 0 END",
              "blocked", "blocked"),
      }};
  return record;
}

// Describes folders and lists alike, since both live in one row type and the kind column tells
// them apart. The record is called ListNode because its "children" refer back to the same schema,
// which makes the tree as deep as the data is.
const Record<store::ListRow>& list_description() {
  using store::ListRow;
  // is_folder is kept as a word: true is stored as "folder" and false as "list". It is written on
  // insert only, so an update cannot turn one kind into the other. The archived and default_view
  // columns have no client name of their own; the client's keys for them are the extras isArchived
  // and defaultView. The extras come from outside the row mapping, and isArchived is marked as
  // sent only in some records, so clients must cope without it.
  static const Record<ListRow> record{
      "ListNode",
      {
          field<&ListRow::id>("id", "id", Stored::Key),
          field<&ListRow::owner_id>("owner_id", "", Stored::Key),
          field<&ListRow::name>("name", "name"),
          field<&ListRow::parent_id>("parent_id", "parentListId"),
          flag_word<&ListRow::is_folder>("kind", "isFolder", "folder", "list", Stored::Created),
          field<&ListRow::workspace_id>("workspace_id", "workspaceId"),
          field<&ListRow::color>("color", "color"),
          field<&ListRow::icon>("icon", "icon"),
          field<&ListRow::is_project>("is_project", "isProject"),
          field<&ListRow::project_status>(
              "project_status", "projectStatus", Stored::Column, Wire::Plain,
              R"({"enum":["planning","active","on_hold","someday","done"]})"),
          field<&ListRow::outcome>("outcome", "outcome"),
          field<&ListRow::goal_id>("goal_id", "goalId"),
          field<&ListRow::move_completed_to_status>("move_completed_to_status",
                                                    "moveCompletedToStatus"),
          field<&ListRow::notify_task_added>("notify_task_added", "notifyTaskAdded"),
          field<&ListRow::notify_task_completed>("notify_task_completed", "notifyTaskCompleted"),
          field<&ListRow::position>("position", ""),
          field<&ListRow::archived>("archived", ""),
          field<&ListRow::default_view>("default_view", ""),
          field<&ListRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
          field<&ListRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      },
      {
          {"children", R"({"type":"array","items":{"$ref":"#/components/schemas/ListNode"}})"},
          {"access", R"({"enum":["owner","write","read"]})"},
          {"shared", R"({"type":"boolean"})"},
          {"sharedBy", R"({"type":["string","null"]})"},
          {"openTaskCount", R"({"type":"integer"})"},
          {"defaultView",
           R"({"anyOf":[{"$ref":"#/components/schemas/ListViewState"},{"type":"null"}]})"},
          {"isArchived", R"({"type":"boolean"})", false},
      }};
  return record;
}

// The task count is computed on each read and not stored, so it needs no upkeep when tasks move
// between statuses.
const Record<store::StatusRow>& status_description() {
  using store::StatusRow;
  // The count expression expects the status under the alias s, and gives 0 for a status without
  // tasks. list_id is written on insert only, so an update leaves a status in the list it was
  // created for.
  static const Record<StatusRow> record{
      "Status",
      {
          field<&StatusRow::id>("id", "id", Stored::Key),
          field<&StatusRow::owner_id>("owner_id", "", Stored::Key),
          field<&StatusRow::name>("name", "name"),
          field<&StatusRow::list_id>("list_id", "listId", Stored::Created),
          field<&StatusRow::position>("position", "position"),
          field<&StatusRow::color>("color", "color"),
          field<&StatusRow::is_completed>("is_completed", "isCompleted"),
          field<&StatusRow::canonical_key>("canonical_key", "canonicalKey"),
          computed<&StatusRow::task_count>(
              "(SELECT COUNT(*) FROM tasks t WHERE t.status_id = s.id)", "task_count", "taskCount"),
          field<&StatusRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
          field<&StatusRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      }};
  return record;
}

// Tasks refer to a type by its name, not by its id, and this shapes how the count is made.
const Record<store::TaskTypeRow>& task_type_description() {
  using store::TaskTypeRow;
  // The count compares t.task_type with y.name among the same owner's tasks, so two owners with a
  // type of the same name do not mix their totals. It also follows the name: after a rename from
  // "Call" to "Phone", tasks that still hold "Call" are no longer counted until their text is
  // changed too. name_key is stored alongside the name but is not sent.
  static const Record<TaskTypeRow> record{
      "TaskType",
      {
          field<&TaskTypeRow::id>("id", "id", Stored::Key),
          field<&TaskTypeRow::owner_id>("owner_id", "", Stored::Key),
          field<&TaskTypeRow::name>("name", "name"),
          field<&TaskTypeRow::name_key>("name_key", ""),
          field<&TaskTypeRow::color>("color", "color"),
          field<&TaskTypeRow::best_time>("best_time", "bestTime", Stored::Column, Wire::Plain,
                                         kBestTime),
          field<&TaskTypeRow::position>("position", "position"),
          computed<&TaskTypeRow::task_count>("(SELECT COUNT(*) FROM tasks t WHERE t.owner_id ="
                                             " y.owner_id AND t.task_type = y.name)",
                                             "task_count", "taskCount"),
          field<&TaskTypeRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
          field<&TaskTypeRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      }};
  return record;
}

// Uses a WorkspaceView because part of the answer depends on who is reading. The client gets that
// part as "role", an extra key that the writer supplies.
const Record<store::WorkspaceView>& workspace_description() {
  using store::WorkspaceView;
  // In member_count, the test for a NULL user_id is needed because NULL <> w.owner_id is not true
  // in SQL, and such a row would drop out. With three accepted rows, one for the owner, one for
  // another user and one with no user_id, the count is 2. Only id is a key here: owner_id is a
  // plain column, written by inserts and updates. is_owner has neither a column nor a client name,
  // so the read has to set it and the client does not see it as such.
  static const Record<WorkspaceView> record{
      "Workspace",
      {
          field<&WorkspaceView::id>("id", "id", Stored::Key),
          field<&WorkspaceView::owner_id>("owner_id", ""),
          field<&WorkspaceView::name>("name", "name"),
          field<&WorkspaceView::icon_url>("icon_url", "iconUrl"),
          field<&WorkspaceView::is_personal>("is_personal", "isPersonal"),
          // Accepted members besides the owner.
          computed<&WorkspaceView::member_count>(
              "(SELECT COUNT(*) FROM workspace_members m WHERE m.workspace_id = w.id AND"
              " m.accepted = 1 AND (m.user_id IS NULL OR m.user_id <> w.owner_id))",
              "member_count", "memberCount"),
          // The owner's address, kept for a workspace the reader has joined (the read joins
          // `users u` on the owner).
          computed<&WorkspaceView::owner_email>("u.email", "owner_email", "ownerEmail"),
          field<&WorkspaceView::is_owner>("", "", Stored::None),
      },
      {
          {"role", R"({"enum":["owner","member"]})"},
      }};
  return record;
}

// Separates what the table keeps from what the client is given: storage keys stay on the server,
// and the client receives URLs.
const Record<store::AttachmentRow>& attachment_description() {
  using store::AttachmentRow;
  // url and thumb_url are not in the table, so whoever reads a row must fill them before it is
  // written out as JSON. storage_key, thumb_key, thumb_mime_type and size_bytes are read and
  // stored but have no client name. task_id is written on insert only, so an update does not move
  // an attachment to another task.
  static const Record<AttachmentRow> record{
      "Attachment",
      {
          field<&AttachmentRow::id>("id", "id", Stored::Key),
          field<&AttachmentRow::task_id>("task_id", "", Stored::Created),
          field<&AttachmentRow::owner_id>("owner_id", "", Stored::Key),
          field<&AttachmentRow::file_name>("file_name", "filename"),
          field<&AttachmentRow::mime_type>("mime_type", "mimeType"),
          field<&AttachmentRow::url>("", "url", Stored::None),
          field<&AttachmentRow::thumb_url>("", "thumbUrl", Stored::None),
          field<&AttachmentRow::width>("width", "width"),
          field<&AttachmentRow::height>("height", "height"),
          field<&AttachmentRow::size_bytes>("size_bytes", ""),
          field<&AttachmentRow::storage_key>("storage_key", ""),
          field<&AttachmentRow::thumb_key>("thumb_key", ""),
          field<&AttachmentRow::thumb_mime_type>("thumb_mime_type", ""),
          field<&AttachmentRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
      }};
  return record;
}

// A read-only record: its fields are all computed, so it gives no columns to insert or update and
// has no key.
const Record<store::LabelRow>& label_description() {
  using store::LabelRow;
  // The expressions are aggregates, so a result row stands for a group of label uses. MIN(l.label)
  // picks one text to show for the group. The sums add up the on_task and on_note marks: a group
  // with marks 1, 1, 0 for tasks and 0, 0, 1 for notes gives taskCount 2 and noteCount 1. The
  // casts make the totals integers whatever type the database gives a SUM.
  static const Record<LabelRow> record{
      "Label",
      {
          // Read over the labels of tasks and notes together (store::labels_in_use).
          computed<&LabelRow::name>("MIN(l.label)", "name", "name"),
          computed<&LabelRow::task_count>("CAST(SUM(l.on_task) AS INTEGER)", "task_count",
                                          "taskCount"),
          computed<&LabelRow::note_count>("CAST(SUM(l.on_note) AS INTEGER)", "note_count",
                                          "noteCount"),
      }};
  return record;
}

// The goal's own columns come from its row; progress, key results, statistics and sharing are
// extras that the writer has to add, since the table does not hold them.
const Record<store::GoalRow>& goal_description() {
  using store::GoalRow;
  // progress is a whole number from 0 to 100. Inside stats the three keys are required, but
  // daysLeft may be null, so a client must check it before doing arithmetic. The keyResults items
  // use the KeyResult schema, described further down.
  static const Record<GoalRow> record{
      "Goal",
      {
          field<&GoalRow::id>("id", "id", Stored::Key),
          field<&GoalRow::owner_id>("owner_id", "", Stored::Key),
          field<&GoalRow::name>("name", "name"),
          field<&GoalRow::description>("description", "description"),
          field<&GoalRow::icon>("icon", "icon"),
          field<&GoalRow::color>("color", "color"),
          field<&GoalRow::mode>("mode", "mode", Stored::Column, Wire::Plain,
                                R"({"enum":["okr","simple"]})"),
          field<&GoalRow::target_date>("target_date", "targetDate", Stored::Column, Wire::Instant),
          field<&GoalRow::is_archived>("is_archived", "isArchived"),
          field<&GoalRow::created_at>("created_at", "createdAt", Stored::Created, Wire::Instant),
          field<&GoalRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      },
      {
          {"progress", R"({"type":"integer","minimum":0,"maximum":100})"},
          {"keyResults", R"({"type":"array","items":{"$ref":"#/components/schemas/KeyResult"}})"},
          {"stats", R"({"type":"object","required":["daysLeft","krCount","linkedOverdue"],)"
                    R"("properties":{"daysLeft":{"type":["integer","null"]},)"
                    R"("krCount":{"type":"integer"},"linkedOverdue":{"type":"integer"}}})"},
          {"recommendations", kTextArray},
          {"access", R"({"enum":["owner","write","read"]})"},
          {"shared", R"({"type":"boolean"})"},
          {"sharedBy", R"({"type":["string","null"]})"},
      }};
  return record;
}

// The key is user_id alone, so a timer is found by its user and not by an id of its own. A user
// therefore has a single timer row as far as updates are concerned.
const Record<store::FocusTimerRow>& active_timer_description() {
  using store::FocusTimerRow;
  // startedAt is the client's name for segment_started_at, so it gives the start of a segment.
  // accumulatedSeconds has no column: the read must set it before the row is sent. session_id,
  // spans and version are stored for the server's use and have no client name.
  static const Record<FocusTimerRow> record{
      "ActiveTimer",
      {
          field<&FocusTimerRow::user_id>("user_id", "", Stored::Key),
          field<&FocusTimerRow::session_id>("session_id", ""),
          field<&FocusTimerRow::task_id>("task_id", "taskId"),
          field<&FocusTimerRow::task_title>("task_title", "taskTitle"),
          field<&FocusTimerRow::state>("state", "state", Stored::Column, Wire::Plain,
                                       R"({"enum":["running","paused"]})"),
          field<&FocusTimerRow::segment_started_at>("segment_started_at", "startedAt",
                                                    Stored::Column, Wire::Instant),
          field<&FocusTimerRow::accumulated_seconds>("", "accumulatedSeconds", Stored::None),
          field<&FocusTimerRow::spans>("spans", ""),
          field<&FocusTimerRow::version>("version", ""),
          field<&FocusTimerRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      }};
  return record;
}

namespace {

// The extras of ListNode and Goal spell out the same three words in texts of their own, so a new
// access level has to be added there as well.
constexpr std::string_view kAccess = R"({"enum":["owner","write","read"]})";

// The fields a note and its vault row share; `summary` leaves the body out and the excerpt in.
std::vector<Field<store::NoteRow>> note_fields(bool summary) {
  using store::NoteRow;
  // excerpt is a column in both variants, so both read and write it, but it gets a client name
  // only in the summary. With an empty name, sent() is false and the full note leaves it out of
  // its JSON. shared has no column and must be set by the read.
  std::vector<Field<NoteRow>> fields{
      field<&NoteRow::id>("id", "id", Stored::Key),
      field<&NoteRow::owner_id>("owner_id", "", Stored::Key),
      field<&NoteRow::title>("title", "title"),
      field<&NoteRow::folder>("folder", "folder"),
      field<&NoteRow::context_tags>("context_tags", "contextTags", Stored::Column, Wire::JsonText,
                                    kTextArray),
      field<&NoteRow::workspace_id>("workspace_id", "workspaceId"),
      field<&NoteRow::shared>("", "shared", Stored::None),
      field<&NoteRow::title_key>("title_key", ""),
      field<&NoteRow::excerpt>("excerpt", summary ? "excerpt" : ""),
      field<&NoteRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
  };
  // Leaving here keeps content out of the column list, so reading many notes for a summary does
  // not load their bodies. The members described below are then not filled by the mapping. Saving
  // such a row through the full description would write those unfilled values over the stored
  // ones.
  if (summary) return fields;
  fields.push_back(field<&NoteRow::content>("content", "content"));
  // The summary has no updatedAt at all, neither as a column nor as a key.
  fields.push_back(
      field<&NoteRow::updated_at>("updated_at", "updatedAt", Stored::Column, Wire::Instant));
  fields.push_back(field<&NoteRow::is_archived>("is_archived", "isArchived"));
  fields.push_back(field<&NoteRow::version>("version", "version"));
  // Access and sharedBy are not stored with the note, so the read must supply them. Their place in
  // the field list still gives them a JSON key and a schema, as for a column.
  fields.push_back(field<&NoteRow::access>("", "access", Stored::None, Wire::Plain, kAccess));
  fields.push_back(field<&NoteRow::shared_by>("", "sharedBy", Stored::None));
  return fields;
}

}  // namespace

// The full note, with its body. Use this one for saving, because it is the variant that includes
// the content, updated_at, is_archived and version columns.
const Record<store::NoteRow>& note_description() {
  static const Record<store::NoteRow> record{"Note", note_fields(false)};
  return record;
}

// The vault's short form. It shares the row type with the full note, so the compiler does not
// catch a mix-up between the two; the choice of description decides which members are filled and
// sent.
const Record<store::NoteRow>& note_summary_description() {
  static const Record<store::NoteRow> record{"NoteSummary", note_fields(true)};
  return record;
}

// The title shown with an entry is read from the task and not copied into the entry, so it changes
// when the task is renamed.
const Record<store::TimeEntryRow>& time_entry_description() {
  using store::TimeEntryRow;
  // t.title needs the read to join the entry's task as t. recorded_at is written on insert only
  // and is not sent, while started_at and ended_at are ordinary columns that an update can change.
  // spans is stored without a client name.
  static const Record<TimeEntryRow> record{
      "TimeEntry",
      {
          field<&TimeEntryRow::id>("id", "id", Stored::Key),
          field<&TimeEntryRow::owner_id>("owner_id", "", Stored::Key),
          field<&TimeEntryRow::task_id>("task_id", "taskId"),
          computed<&TimeEntryRow::task_title>("t.title", "task_title", "taskTitle"),
          field<&TimeEntryRow::started_at>("started_at", "startedAt", Stored::Column,
                                           Wire::Instant),
          field<&TimeEntryRow::ended_at>("ended_at", "endedAt", Stored::Column, Wire::Instant),
          field<&TimeEntryRow::seconds>("seconds", "seconds"),
          field<&TimeEntryRow::source>("source", "source", Stored::Column, Wire::Plain,
                                       R"({"enum":["timer","manual"]})"),
          field<&TimeEntryRow::capped>("capped", "capped"),
          field<&TimeEntryRow::spans>("spans", ""),
          field<&TimeEntryRow::recorded_at>("recorded_at", "", Stored::Created, Wire::Instant),
      }};
  return record;
}

// Covers the three kinds, metric, task and list, with one row type. The values, the unit and the
// linked list are ordinary columns, whichever kind is in use.
const Record<store::KeyResultRow>& key_result_description() {
  using store::KeyResultRow;
  // goal_id is written on insert only, so an update keeps a key result under its goal. It is also
  // left out of the JSON, as position is. The linked tasks, the list's name and its two counts do
  // not live in this row, so the writer adds them as extras, together with a progress from 0 to
  // 100.
  static const Record<KeyResultRow> record{
      "KeyResult",
      {
          field<&KeyResultRow::id>("id", "id", Stored::Key),
          field<&KeyResultRow::owner_id>("owner_id", "", Stored::Key),
          field<&KeyResultRow::goal_id>("goal_id", "", Stored::Created),
          field<&KeyResultRow::title>("title", "title"),
          field<&KeyResultRow::kind>("kind", "kind", Stored::Column, Wire::Plain,
                                     R"({"enum":["metric","task","list"]})"),
          field<&KeyResultRow::start_value>("start_value", "startValue"),
          field<&KeyResultRow::target_value>("target_value", "targetValue"),
          field<&KeyResultRow::current_value>("current_value", "currentValue"),
          field<&KeyResultRow::unit>("unit", "unit"),
          field<&KeyResultRow::linked_list_id>("linked_list_id", "linkedListId"),
          field<&KeyResultRow::position>("position", ""),
          field<&KeyResultRow::created_at>("created_at", "createdAt", Stored::Created,
                                           Wire::Instant),
          field<&KeyResultRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      },
      {
          {"linkedTaskIds", kTextArray},
          {"linkedTasks", R"({"type":"array","items":{"type":"object",)"
                          R"("required":["id","title","done"],"properties":{)"
                          R"("id":{"type":"string"},"title":{"type":"string"},)"
                          R"("done":{"type":"boolean"}}}})"},
          {"linkedListName", R"({"type":["string","null"]})"},
          {"listCompleted", R"({"type":"integer"})"},
          {"listTotal", R"({"type":"integer"})"},
          {"progress", R"({"type":"integer","minimum":0,"maximum":100})"},
      }};
  return record;
}

// Read by the client as one object with an entry for each list, such as
// {"list-a":"board","list-b":"gantt"}, instead of an array of records.
const Record<store::ViewModeRow>& view_mode_description() {
  using store::ViewModeRow;
  // map_key and map_value hold client names, not columns: "listId" and not "list_id", because
  // Record::find compares against a field's name. The designated initializers skip extra and must
  // keep the order in which Record declares its members. user_id and list_id together are the key,
  // so the same list can have a different view for each user.
  static const Record<ViewModeRow> record{
      .name = "ListViewModes",
      .fields =
          {
              field<&ViewModeRow::user_id>("user_id", "", Stored::Key),
              field<&ViewModeRow::list_id>("list_id", "listId", Stored::Key),
              field<&ViewModeRow::view>("view", "view", Stored::Column, Wire::Plain, kViewMode),
              field<&ViewModeRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
          },
      .map_key = "listId",
      .map_value = "view",
  };
  return record;
}

// The same map form as the view modes, but here an entry's value is a whole object.
const Record<store::ViewStateRow>& view_state_description() {
  using store::ViewStateRow;
  // state is stored as JSON text and written as it is, so {"completed":true} reaches the client as
  // an object and not as a quoted string. This means the column must hold valid JSON, or the whole
  // answer around it becomes unreadable.
  static const Record<ViewStateRow> record{
      .name = "ListViewStates",
      .fields =
          {
              field<&ViewStateRow::user_id>("user_id", "", Stored::Key),
              field<&ViewStateRow::list_id>("list_id", "listId", Stored::Key),
              field<&ViewStateRow::state>("state", "state", Stored::Column, Wire::JsonText,
                                          kViewStateRef),
              field<&ViewStateRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
          },
      .map_key = "listId",
      .map_value = "state",
  };
  return record;
}

// Preferences of one user as a map from preference key to value, with no fixed set of keys or
// value types.
const Record<store::PreferenceRow>& preference_description() {
  using store::PreferenceRow;
  // The column is pref_key but the client name is "key", and map_key has to use the latter. Values
  // are JSON text, so a plain string is stored with its quotes: the text "dark", quotes included,
  // gives {"theme":"dark"}. user_id and pref_key together identify a row, which makes a preference
  // key unique to a user and not across users.
  static const Record<PreferenceRow> record{
      .name = "Preferences",
      .fields =
          {
              field<&PreferenceRow::user_id>("user_id", "", Stored::Key),
              field<&PreferenceRow::key>("pref_key", "key", Stored::Key),
              field<&PreferenceRow::value_json>("value_json", "value", Stored::Column,
                                                Wire::JsonText, kAnyJson),
              field<&PreferenceRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
          },
      .map_key = "key",
      .map_value = "value",
  };
  return record;
}

// The row behind an account, including values that must not reach the client as they are stored.
const Record<store::UserRow>& user_description() {
  using store::UserRow;
  // Wire::Presence on password_hash matters: the client gets hasPassword as true or false,
  // depending on whether a hash is present, and not the hash. With Wire::Plain the hash itself
  // would go out under that key. marketing_opt_in and referral_code are stored but have no client
  // name. isNewUser is an extra marked as sent only in some records, so a missing key is normal.
  static const Record<UserRow> record{
      "User",
      {
          field<&UserRow::id>("id", "id", Stored::Key),
          field<&UserRow::email>("email", "email"),
          field<&UserRow::password_hash>("password_hash", "hasPassword", Stored::Column,
                                         Wire::Presence),
          field<&UserRow::display_name>("display_name", "displayName"),
          field<&UserRow::avatar_url>("avatar_url", "avatarUrl"),
          field<&UserRow::bio>("bio", "bio"),
          field<&UserRow::email_verified>("email_verified", "emailVerified"),
          field<&UserRow::marketing_opt_in>("marketing_opt_in", ""),
          field<&UserRow::referral_code>("referral_code", ""),
          field<&UserRow::created_at>("created_at", "createdAt", Stored::Created, Wire::Instant),
          field<&UserRow::updated_at>("updated_at", "", Stored::Column, Wire::Instant),
      },
      {
          // Sent by a provider sign-in: whether it opened a new account.
          {"isNewUser", R"({"type":"boolean"})", false},
      }};
  return record;
}

// Ties a task to one of the lists it appears in, with a status of its own there.
const Record<store::MembershipRow>& membership_description() {
  using store::MembershipRow;
  // task_id and list_id form the key, so an update changes the status or position for one pair and
  // leaves the task's other lists alone. Moving a task to another list takes a new row, since keys
  // are not updated. listName needs the list joined as l, and isPrimary has no column, so the read
  // must set it.
  static const Record<MembershipRow> record{
      "TaskListMembership",
      {
          field<&MembershipRow::task_id>("task_id", "", Stored::Key),
          field<&MembershipRow::list_id>("list_id", "listId", Stored::Key),
          field<&MembershipRow::owner_id>("owner_id", "", Stored::Created),
          computed<&MembershipRow::list_name>("l.name", "list_name", "listName"),
          field<&MembershipRow::status_id>("status_id", "statusId"),
          field<&MembershipRow::is_primary>("", "isPrimary", Stored::None),
          field<&MembershipRow::position>("position", ""),
          field<&MembershipRow::created_at>("created_at", "", Stored::Created, Wire::Instant),
      }};
  return record;
}

// A short reference to a task, with enough to show it as open or done without loading the full
// Task.
const Record<store::TaskLinkRef>& link_ref_description() {
  using store::TaskLinkRef;
  // completed is derived from the timestamp: a NULL completed_at gives 0, any date gives 1. The
  // expression needs the task under the alias t.
  static const Record<TaskLinkRef> record{
      "LinkRef",
      {
          field<&TaskLinkRef::id>("id", "id", Stored::Key),
          field<&TaskLinkRef::title>("title", "title"),
          field<&TaskLinkRef::list_id>("list_id", "listId"),
          computed<&TaskLinkRef::completed>("CASE WHEN t.completed_at IS NULL THEN 0 ELSE 1 END",
                                            "completed", "completed"),
      }};
  return record;
}

// The same row type as LinkRef, cut down to id and title. The list_id and completed members are
// not filled when a row is read through this description, so code handling a TaskLinkRef must know
// which of the two it came from.
const Record<store::TaskLinkRef>& task_ref_description() {
  using store::TaskLinkRef;
  static const Record<TaskLinkRef> record{"TaskRef",
                                          {
                                              field<&TaskLinkRef::id>("id", "id", Stored::Key),
                                              field<&TaskLinkRef::title>("title", "title"),
                                          }};
  return record;
}

const Record<store::NoteRef>& linked_note_description() {
  using store::NoteRef;
  static const Record<NoteRef> record{"LinkedNote",
                                      {
                                          field<&NoteRef::id>("id", "id", Stored::Key),
                                          field<&NoteRef::title>("title", "title"),
                                      }};
  return record;
}

// After insertion a comment can change just its body and updated_at. The task, parent and author
// are written once, so an edit cannot move a comment to another thread or give it to someone else.
const Record<store::CommentRow>& comment_description() {
  using store::CommentRow;
  // The author's details come from a user joined as u and have no client names of their own; they
  // appear inside the "author" extra. COALESCE turns a missing email into an empty string, because
  // author.email is declared as a plain string, while displayName and avatarUrl may be null.
  static const Record<CommentRow> record{
      "TaskComment",
      {
          field<&CommentRow::id>("id", "id", Stored::Key),
          field<&CommentRow::task_id>("task_id", "taskId", Stored::Created),
          field<&CommentRow::owner_id>("owner_id", "", Stored::Created),
          field<&CommentRow::parent_id>("parent_id", "parentId", Stored::Created),
          field<&CommentRow::body>("body", "body"),
          field<&CommentRow::author_kind>("author_kind", "authorKind", Stored::Created, Wire::Plain,
                                          R"({"enum":["user","tuvo"]})"),
          field<&CommentRow::author_id>("author_id", "", Stored::Created),
          field<&CommentRow::created_at>("created_at", "createdAt", Stored::Created, Wire::Instant),
          field<&CommentRow::updated_at>("updated_at", "updatedAt", Stored::Column, Wire::Instant),
          computed<&CommentRow::author_display_name>("u.display_name", "author_display_name", ""),
          computed<&CommentRow::author_email>("COALESCE(u.email, '')", "author_email", ""),
          computed<&CommentRow::author_avatar_url>("u.avatar_url", "author_avatar_url", ""),
      },
      {
          {"author", R"({"type":"object","required":["id","displayName","email","avatarUrl"],)"
                     R"("properties":{"id":{"type":"string"},)"
                     R"("displayName":{"type":["string","null"]},"email":{"type":"string"},)"
                     R"("avatarUrl":{"type":["string","null"]}}})"},
      }};
  return record;
}

// A log record: beyond its key and the computed fields, each column is written on insert only, so
// an update through this description has nothing to change.
const Record<store::ActivityRow>& activity_description() {
  using store::ActivityRow;
  // changes is JSON text holding an array, for example [{"field":"title","from":"A","to":"B"}];
  // from or to is null where there is no value on that side. ordinal is stored but not sent. The
  // actor's name and email need the user joined as u and are sent inside "actor", which may be
  // null as a whole, so a client must check it before reading the email.
  static const Record<ActivityRow> record{
      "TaskActivity",
      {
          field<&ActivityRow::id>("id", "id", Stored::Key),
          field<&ActivityRow::task_id>("task_id", "", Stored::Created),
          field<&ActivityRow::owner_id>("owner_id", "", Stored::Created),
          field<&ActivityRow::actor_id>("actor_id", "", Stored::Created),
          field<&ActivityRow::source>("source", "source", Stored::Created, Wire::Plain,
                                      R"({"enum":["app","tuvo","api"]})"),
          field<&ActivityRow::kind>("kind", "kind", Stored::Created),
          field<&ActivityRow::detail>("detail", "detail", Stored::Created),
          field<&ActivityRow::changes>(
              "changes", "changes", Stored::Created, Wire::JsonText,
              R"({"type":"array","items":{"type":"object","required":["field","from","to"],)"
              R"("properties":{"field":{"type":"string"},"from":{"type":["string","null"]},)"
              R"("to":{"type":["string","null"]}}}})"),
          field<&ActivityRow::ordinal>("ordinal", "", Stored::Created),
          field<&ActivityRow::created_at>("created_at", "createdAt", Stored::Created,
                                          Wire::Instant),
          computed<&ActivityRow::actor_display_name>("u.display_name", "actor_display_name", ""),
          computed<&ActivityRow::actor_email>("u.email", "actor_email", ""),
      },
      {
          {"actor", R"({"anyOf":[{"type":"null"},{"type":"object","required":["displayName",)"
                    R"("email"],"properties":{"displayName":{"type":["string","null"]},)"
                    R"("email":{"type":"string"}}}]})"},
      }};
  return record;
}

// Lets the catalog register the text as ListViewState while the constant itself stays private
// here. The returned view points at a literal, so it remains valid for the life of the program.
std::string_view view_state_schema() { return kViewState; }

}  // namespace tuvo::records
