// The evening shutdown: what got done on a local day and what slipped, the question asked above
// the journal field, and the note a shutdown is kept in.
//
//   completed  tasks completed during the local day
//   slipped    open tasks that were due or scheduled to start during the local day
//
// Nothing is moved: the review only reads.
#pragma once

#include "domain/instant.hpp"
#include "domain/time_stats.hpp"  // formatLocalDay, parseLocalDay
#include "domain/zone.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

struct ShutdownDay {
  LocalDays day;
  Instant start;  // local midnight
  Instant end;    // the next local midnight
};
ShutdownDay shutdownDay(const Zone& zone, LocalDays day);

struct ShutdownFacts {
  std::optional<Instant> completedAt;
  std::optional<Instant> dueAt;
  std::optional<Instant> startAt;
};
bool completedDuring(const ShutdownDay& day, const ShutdownFacts& task);
bool slippedOn(const ShutdownDay& day, const ShutdownFacts& task);

// The question above the journal field: one of a few, changing from day to day, and fitted to a
// day with nothing done.
std::string journalPrompt(LocalDays day, long long completed, long long slipped);

// The note a shutdown is kept in: its title and folder, the label it carries, and its body.
inline constexpr std::string_view kShutdownFolder = "Journal";
inline constexpr std::string_view kShutdownLabel = "shutdown";
std::string shutdownNoteTitle(LocalDays day);  // "Shutdown · 2026-07-06"

struct ShutdownEntry {
  std::string journal;  // trimmed; may be empty
  std::string handoff;  // trimmed; may be empty
};
// The first save of the day: the journal, the hand-off, then what got done and what slipped.
std::string shutdownNoteBody(const ShutdownEntry& entry, const std::vector<std::string>& completed,
                             const std::vector<std::string>& slipped);
// A later save of the same day, appended under what the note already holds (so edits made in the
// vault stay); the note as it is when both fields are empty.
std::string appendShutdownEntry(std::string_view content, const ShutdownEntry& entry);

// Text made safe to show as written in Markdown: the characters that would start a mark, a link
// or a wikilink are escaped, line breaks become spaces.
std::string markdownLiteral(std::string_view text);

}  // namespace tuvo::domain
