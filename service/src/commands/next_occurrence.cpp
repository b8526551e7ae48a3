/*
 * Builds and inserts the next copy of a recurring task together with its subtasks. The recurrence
 * rule, the anchor date and the origin day give the next time; the rest of the subtree is then
 * copied under new ids with its dates shifted by the same step. All copies are prepared in memory
 * before the first insert, so a series that turns out to have ended leaves nothing written. It
 * uses the caller's session and opens no transaction of its own.
 */
#include "commands/next_occurrence.hpp"

#include <chrono>
#include <unordered_map>
#include <vector>

#include "commands/task_writes.hpp"
#include "commands/time_zone.hpp"
#include "domain/forest.hpp"
#include "domain/recurrence.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

namespace {

// Takes exactly ten characters, such as "2025-03-09", and reads them as midnight UTC, so flooring
// to days gives the same calendar day back. Missing, longer, shorter or unparsable text gives
// nothing.
std::optional<std::chrono::year_month_day> parse_day(const std::optional<std::string>& text) {
  if (!text || text->size() != 10) return std::nullopt;
  const auto at = domain::parseInstant(*text + "T00:00Z");
  if (!at) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(*at)};
}

std::string format_day(std::chrono::year_month_day day) {
  return domain::formatInstant(domain::Instant{std::chrono::sys_days{day}}).substr(0, 10);
}

std::optional<domain::Instant> instant(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

}  // namespace

std::optional<std::string> insert_next_occurrence(const Actor& actor, soci::session& sql,
                                                  const store::TaskRow& row,
                                                  const std::optional<std::string>& open_status,
                                                  const WriteClock& clock) {
  const auto rule = row.recurrence ? api::stored_recurrence(*row.recurrence) : std::nullopt;
  if (!rule) return std::nullopt;
  const domain::Zone zone = zone_for_schedule(actor, sql);
  const bool anchored_on_due = row.due_at.has_value();
  const auto anchor = instant(anchored_on_due ? row.due_at : row.start_at);
  auto origin = parse_day(row.recurrence_origin);
  // Without a usable stored origin, the anchor's day in the user's zone serves. The UTC day could
  // be wrong: 23:30Z on the 9th is already the 10th at UTC+2.
  if (!origin && anchor) {
    origin =
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(zone.toLocal(*anchor))};
  }
  const auto next_at = domain::nextOccurrenceAt(zone, *rule, anchor, origin, clock.instant);
  if (!next_at) return std::nullopt;  // the series ends at the last date the API carries
  const domain::Instant next = *next_at;

  // The new dates: the anchor moves to `next`, the other dates by the same wall-clock step. A
  // date carried past the range the API accepts ends the series as well.
  bool out_of_range = false;
  // Moves one date of the root or of a subtask. A date out of range only sets the flag, which is
  // tested once after the loop. With no anchor there is no step to shift by, so the date is
  // dropped.
  const auto moved = [&](const std::optional<std::string>& field) -> std::optional<std::string> {
    const auto at = instant(field);
    if (!at) return std::nullopt;
    if (!anchor) return std::nullopt;
    const auto shifted = domain::shiftLikeAnchor(zone, *at, *anchor, next);
    if (!domain::inWireRange(shifted)) out_of_range = true;
    return domain::formatInstant(shifted);
  };

  const auto subtree = store::read_subtree(sql, row.owner_id, row.id);
  std::unordered_map<std::string, std::string> new_ids;
  // Every id is drawn before the copying starts, so a child can look up its parent's new id.
  for (const auto& read : subtree) new_ids[read.task.id] = new_uuid();

  // Parents before their children, so every copy's parent exists when it is inserted.
  std::vector<store::TaskRow> copies;
  const auto forest = domain::buildForest(api::task_forest_rows(subtree));
  for (const auto& entry : domain::depthFirst(forest)) {
    const auto& read = subtree[entry.row];
    // The root is copied from the caller's `row`, not from the one just read, so it follows what
    // the caller passed even where the stored row differs.
    store::TaskRow copy = read.task.id == row.id ? row : read.task;
    const bool is_root = read.task.id == row.id;
    copy.id = new_ids[read.task.id];
    // The root keeps its old parent and so stands beside the completed task; only subtasks are
    // pointed at the copied parents.
    if (!is_root && copy.parent_task_id) copy.parent_task_id = new_ids[*copy.parent_task_id];
    copy.completed_at.reset();
    copy.next_occurrence_id.reset();
    copy.status_before_completion.reset();
    copy.created_at = clock.text;
    copy.updated_at = clock.text;
    if (is_root) {
      copy.status_id = open_status;
      // With a due date, that becomes `next` and the start shifts along. With only a start, the
      // start becomes `next` and the due date stays empty. With neither, `next` becomes the due
      // date.
      if (anchored_on_due) {
        copy.due_at = domain::formatInstant(next);
        copy.start_at = moved(row.start_at);
      } else if (anchor) {
        copy.start_at = domain::formatInstant(next);
      } else {
        copy.due_at = domain::formatInstant(next);
      }
      // The origin is handed on unchanged, so later occurrences are computed from the same day and
      // not from the moved anchor.
      copy.recurrence_origin = origin ? std::optional(format_day(*origin)) : std::nullopt;
    } else {
      copy.due_at = moved(read.task.due_at);
      copy.start_at = moved(read.task.start_at);
    }
    copy.hide_until = moved(read.task.id == row.id ? row.hide_until : read.task.hide_until);
    copy.remind_at = moved(read.task.id == row.id ? row.remind_at : read.task.remind_at);
    copies.push_back(std::move(copy));
  }
  // Tested before the first insert, so one date out of range, even in a deep subtask, leaves no
  // partial copy behind.
  if (out_of_range) return std::nullopt;
  for (const auto& copy : copies) insert_task_row(actor, sql, copy, clock);
  return new_ids[row.id];
}

}  // namespace tuvo::commands
