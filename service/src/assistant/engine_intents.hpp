#pragma once
// What the built-in engine understands of a message, without a language model: the everyday
// requests in English, read with fixed patterns.
//
//   "add buy milk tomorrow 9am to #errands"    AddTask (the rest in the quick-add grammar)
//   "what's due today" / "what's overdue"       Agenda (today, overdue, this_week, tomorrow, …)
//   "mark call mum as done"                     Complete
//   "move call mum to Errands"                  Move (to a list)
//   "reschedule call mum to friday"             Reschedule (to a date in the due grammar)
//   "create a list called Reading"              CreateList
//   "create a note called Ideas: try the cafe"  CreateNote
//   "set up a Kanban board for Launch"          CreateBoard
//   "search for dentist"                        Search
//   "delete call mum"                           Delete (proposed, run once approved)
//   "plan my day", "what should I do now"       PlanDay, WhatNow
#include <string>
#include <string_view>

namespace tuvo::assistant {

enum class IntentKind {
  AddTask,
  Agenda,
  Complete,
  Move,
  Reschedule,
  CreateList,
  CreateNote,
  CreateBoard,
  Search,
  Delete,
  PlanDay,
  WhatNow,
  Greeting,
  Help,
  Unknown,
};

struct Intent {
  IntentKind kind = IntentKind::Unknown;
  std::string subject;  // the task text, a task's or list's name, a title, a search text
  std::string target;   // a list name or a date phrase; a note's text; an agenda window
};

Intent read_intent(std::string_view message);

// Whether the whole phrase is a date in the due grammar ("tomorrow", "next fri 3pm").
bool is_date_phrase(std::string_view phrase);

}  // namespace tuvo::assistant
