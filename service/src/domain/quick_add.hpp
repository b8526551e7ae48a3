// The quick-add grammar: a capture line such as "Email Sam tomorrow 3pm #work !p2 ~30m" read into
// a clean title and the fields it implies (due date and time, list, labels, priority, estimate).
// The interface reads the same grammar as the person types (client/tasks/quickadd/); both are
// held to one table of cases (client/tasks/quickadd/quickAddCases.json).
//
// Tokens are recognised in a fixed order — priority ("!p2", "p2"), estimate ("~30m", "~1h30m"),
// due (date words and time words, found independently and combined), "#" lists and labels, "@"
// labels — and each step uses only characters no earlier step consumed. A token begins at the
// start of the text or after whitespace. Dates are local calendar values; the caller turns them
// into instants in the person's zone.
//
// Letters and digits beyond ASCII count as word characters (a token ends before none of them),
// and names are compared without regard to ASCII case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/zone.hpp"

namespace tuvo::domain {

struct QuickAddList {
  std::string id;
  std::string name;
};

struct QuickAddContext {
  std::vector<QuickAddList> lists;  // the lists a task may be filed in, depth-first
  std::vector<std::string> labels;  // the person's existing labels
  LocalTime now;                    // the local wall-clock time
};

enum class QuickChipKind { Due, List, Label, Priority, Effort };

struct QuickChip {
  QuickChipKind kind;
  std::string label;  // "Tomorrow 3pm", the list's own name, the label, "P2", "30m"
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [start, end) byte ranges
};

struct QuickDue {
  LocalTime at;
  bool hasTime = false;  // a time was given, or implied ("tonight")
};

struct QuickAddParse {
  std::string cleanTitle;
  std::vector<QuickChip> chips;  // in the order of their first range
  std::optional<int> priority;
  std::optional<long long> effort;  // minutes
  std::optional<QuickDue> due;
  std::optional<std::string> listId;
  std::vector<std::string> labels;  // "#" labels, then "@" labels
};

QuickAddParse parseQuickAdd(std::string_view text, const QuickAddContext& context);

// The due grammar alone over the whole text.
std::optional<QuickDue> parseNaturalDate(std::string_view text, LocalTime now);

// "Today", "Tomorrow", "Yesterday", a short weekday for 2 to 6 days ahead, else "8 Jul"; with a
// time, " 3pm" / " 9:30am" follows.
std::string dueLabel(LocalTime due, bool hasTime, LocalTime now);
// The label of a stored due in `zone`: a local time of 23:59 or 00:00 is a date without a time.
std::string friendlyDueLabel(Instant due, const Zone& zone, Instant now);

// "1h 30m", "2h", "30m".
std::string effortLabel(long long minutes);

}  // namespace tuvo::domain
