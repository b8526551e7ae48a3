// What a task's history says about one write: the task as it was and as it is, compared field by
// field. A write that changes nothing says nothing, so a change replayed from an offline queue
// leaves no second entry.
//
// Kinds, in the order one write lists them: "completed" / "reopened" (completion; a status the
// completion moved the task to is part of it), "rescheduled" (the due date; `detail` is the new
// due instant, "" when cleared), "edited" (every other field; `detail` joins the fields' labels
// with ", " in the order of kTrackedFields). A new task has one "created" entry.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

struct TrackedField {
  std::string_view key;    // the Task record's key ("title")
  std::string_view label;  // how the history names it ("Title")
};

// Fields whose changes are "edited" entries, in the order `detail` lists them.
inline constexpr TrackedField kTrackedFields[] = {
    {"title", "Title"},
    {"description", "Description"},
    {"statusId", "Status"},
    {"priority", "Priority"},
    {"effort", "Estimate"},
    {"type", "Type"},
    {"bestTime", "Best time"},
    {"startAt", "Start date"},
    {"hideUntil", "Hide until"},
    {"remindAt", "Reminder"},
    {"recurrence", "Repeat"},
    {"contextTags", "Labels"},
    {"isNextAction", "Next action"},
    {"listId", "List"},
    {"parentTaskId", "Parent task"},
    {"assigneeId", "Assignee"},
};

// A task's fields as text, the way they are stored (nothing for none): keyed by
// TrackedField::key; a key left out counts as none.
struct TaskSnapshot {
  bool completed = false;
  std::optional<std::string> dueAt;
  std::map<std::string, std::optional<std::string>, std::less<>> fields;
};

struct FieldChange {
  std::string field;
  std::optional<std::string> from;
  std::optional<std::string> to;

  bool operator==(const FieldChange&) const = default;
};

struct ActivityEntry {
  std::string kind;
  std::string detail;
  std::vector<FieldChange> changes;

  bool operator==(const ActivityEntry&) const = default;
};

// Values kept in `changes` are cut to this many code points ("…" added), so a long description
// edited often does not fill the history with copies of itself.
inline constexpr std::size_t kMaxChangeValue = 500;

std::vector<ActivityEntry> describeTaskChange(const TaskSnapshot& before,
                                              const TaskSnapshot& after);

// The entry of a new task.
ActivityEntry createdEntry();

// An "edited" entry for a change the task row does not hold (the lists it is posted in, what it
// waits on): `label` is the detail.
ActivityEntry editedEntry(std::string_view field, std::string_view label,
                          std::optional<std::string> from, std::optional<std::string> to);

// `text` cut to at most `max` code points (whole UTF-8 characters), "…" added when cut.
std::string clipText(std::string_view text, std::size_t max);

}  // namespace tuvo::domain
