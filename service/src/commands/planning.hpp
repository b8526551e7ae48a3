#pragma once
// The planning writes, one file each: committing "Plan my day", keeping an evening shutdown in a
// note, and applying an organize suggestion. Each runs its own transaction (the note writes run
// theirs through commands/notes.hpp) and tells the user's windows once it has committed. Task
// and list changes go through commands/task_list_rules.hpp.
#include <optional>
#include <string>
#include <vector>

#include "api_core/context.hpp"
#include "domain/day_plan.hpp"
#include "domain/organize.hpp"
#include "domain/shutdown.hpp"
#include "domain/zone.hpp"
#include "store/notes.hpp"

namespace tuvo::commands {

// Gives every placement not scheduled yet its start time, when its task is still open and still
// without a start from today on (a task changed meanwhile is left alone); marks those placements
// committed and answers how many tasks it scheduled. Scopes "tasks" and "calendar".
int commit_day_plan(api::Context& ctx, domain::DayPlan& plan, const domain::Zone& zone,
                    domain::Instant now);

// The day's shutdown kept in a note: the first save of a day creates the note ("Shutdown ·
// YYYY-MM-DD" in the folder "Journal", labelled "shutdown") with the journal, the hand-off and
// the day's done and still-open tasks; a later save appends its journal and hand-off to that note
// (a new note when it was deleted). The hand-off given last for the day is what the next "Plan my
// day" shows. Answers the saved note.
struct ShutdownNote {
  domain::LocalDays day;
  std::string journal;                 // trimmed; may be empty
  std::string handoff;                 // trimmed; may be empty
  std::vector<std::string> completed;  // titles of the day's done tasks
  std::vector<std::string> slipped;    // titles of the day's still-open tasks
};
store::NoteRow save_shutdown_note(api::Context& ctx, const ShutdownNote& input);

// Tags the tasks (kind tag), or files them into the list named `list_name` — the user's list of
// that name, else a new top-level list (kind group). Every id must name one of the user's tasks
// (404 otherwise, and nothing changes); tasks deleted meanwhile are skipped. `applied` counts the
// tasks that changed. Scopes "tasks" (and "lists" for a new list).
struct OrganizeChange {
  domain::SuggestionKind kind = domain::SuggestionKind::Tag;
  std::string tag;
  std::string list_name;
  std::vector<std::string> task_ids;
};
struct OrganizeApplied {
  int applied = 0;
  std::optional<std::string> list_id;
};
OrganizeApplied apply_organize_suggestion(api::Context& ctx, const OrganizeChange& change);

}  // namespace tuvo::commands
