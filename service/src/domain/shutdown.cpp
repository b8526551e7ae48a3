/*
 * Decides which tasks belong to a local day's review and writes the Markdown note that records it.
 * shutdownDay() fixes the bounds that completedDuring() and slippedOn() test against.
 * shutdownNoteBody() writes the first entry with its task lists, and appendShutdownEntry() adds
 * later entries without lists; both go through appendEntry(), so user text is escaped the same
 * way.
 */
#include "domain/shutdown.hpp"

#include <array>

namespace tuvo::domain {

namespace {

constexpr std::array<const char*, 5> kPrompts = {
    "What went well today?",
    "What's one thing you learned today?",
    "What moved you forward today?",
    "What would make tomorrow easier?",
    "What are you glad you did today?",
};
constexpr const char* kQuietDayPrompt = "What got in the way today?";

// The end is exclusive, so an instant at midnight belongs to the new day alone; a missing instant
// is in no day.
bool within(const ShutdownDay& day, const std::optional<Instant>& at) {
  return at && *at >= day.start && *at < day.end;
}

void appendList(std::string& out, std::string_view heading, const std::vector<std::string>& titles,
                bool done) {
  out += "### ";
  out += heading;
  out += " · " + std::to_string(titles.size()) + "\n\n";
  if (titles.empty()) {
    out += "Nothing.\n";
    return;
  }
  for (const auto& title : titles) {
    out += done ? "- [x] " : "- [ ] ";
    out += markdownLiteral(title);
    out += "\n";
  }
}

void appendEntry(std::string& out, const ShutdownEntry& entry, std::string_view journalHeading) {
  if (!entry.journal.empty()) {
    out += "**";
    out += journalHeading;
    out += "** ";
    out += markdownLiteral(entry.journal);
    out += "\n\n";
  }
  if (!entry.handoff.empty()) {
    out += "**Hand-off for tomorrow:** " + markdownLiteral(entry.handoff) + "\n\n";
  }
}

}  // namespace

ShutdownDay shutdownDay(const Zone& zone, LocalDays day) {
  // The end comes from the zone rather than from adding 24 hours, so the day can be shorter or
  // longer when clocks change.
  return {day, zone.startOfDay(day), zone.startOfDay(day + std::chrono::days{1})};
}

bool completedDuring(const ShutdownDay& day, const ShutdownFacts& task) {
  return within(day, task.completedAt);
}

bool slippedOn(const ShutdownDay& day, const ShutdownFacts& task) {
  // Completion at any time counts, so a task due on this day but finished later no longer shows as
  // slipped when the day is looked at again.
  if (task.completedAt) return false;
  return within(day, task.dueAt) || within(day, task.startAt);
}

std::string journalPrompt(LocalDays day, long long completed, long long slipped) {
  if (completed == 0 && slipped > 0) return kQuietDayPrompt;
  const long long n = day.time_since_epoch().count();
  const long long size = static_cast<long long>(kPrompts.size());
  // The double modulo keeps the index in range for days before the epoch: with five prompts, n =
  // -1 gives -1, then 4, where a single % would give a negative index.
  return kPrompts[static_cast<std::size_t>(((n % size) + size) % size)];
}

std::string shutdownNoteTitle(LocalDays day) { return "Shutdown · " + formatLocalDay(day); }

std::string shutdownNoteBody(const ShutdownEntry& entry, const std::vector<std::string>& completed,
                             const std::vector<std::string>& slipped) {
  std::string out;
  appendEntry(out, entry, "Journal:");
  appendList(out, "Done", completed, true);
  out += "\n";
  appendList(out, "Still open", slipped, false);
  return out;
}

std::string appendShutdownEntry(std::string_view content, const ShutdownEntry& entry) {
  std::string out(content);
  if (entry.journal.empty() && entry.handoff.empty()) return out;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  // The blank line before the rule matters: directly under a line of text, Markdown reads "---" as
  // marking that text as a heading.
  out += "\n\n---\n\n";
  appendEntry(out, entry, "Later:");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  out += "\n";
  return out;
}

std::string markdownLiteral(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // The bytes of multi-byte UTF-8 characters are all 0x80 or above, so they match no case and
    // pass through unchanged. The backslash is escaped too; otherwise a typed one would combine
    // with the character after it.
    switch (c) {
      case '\\':
      case '`':
      case '*':
      case '_':
      case '[':
      case ']':
      case '<':
      case '>':
      case '#':
      case '|':
      case '~':
      case '!':
        out += '\\';
        out += c;
        break;
      case '\r':
      case '\n':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace tuvo::domain
