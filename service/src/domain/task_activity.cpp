/*
 * Compares two snapshots of a task and turns the differences into history entries.
 * describeTaskChange() checks completion first, then the due date, and gathers the remaining
 * tracked fields into one "edited" entry. Values are compared in full as text and clipped only
 * when change() stores them, so a difference beyond the clipping point is still recorded.
 */
#include "domain/task_activity.hpp"

namespace tuvo::domain {

namespace {

std::optional<std::string> field_of(const TaskSnapshot& task, std::string_view key) {
  // A key missing from the map and a key stored without a value both come back as nothing, so
  // going from one to the other is no change.
  const auto it = task.fields.find(key);
  return it == task.fields.end() ? std::nullopt : it->second;
}

std::optional<std::string> clipped(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return clipText(*value, kMaxChangeValue);
}

FieldChange change(std::string_view field, const std::optional<std::string>& from,
                   const std::optional<std::string>& to) {
  return {std::string(field), clipped(from), clipped(to)};
}

}  // namespace

std::string clipText(std::string_view text, std::size_t max) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A code point starts at every byte that is not a continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // The cut comes only when one more code point starts, so text of exactly `max` points is
      // returned whole. clipText("abc", 2) stops at "c" and gives "ab…".
      if (points == max) return std::string(text.substr(0, i)) + "…";
      ++points;
    }
  }
  return std::string(text);
}

std::vector<ActivityEntry> describeTaskChange(const TaskSnapshot& before,
                                              const TaskSnapshot& after) {
  std::vector<ActivityEntry> out;
  const bool completion_changed = before.completed != after.completed;
  if (completion_changed) out.push_back({after.completed ? "completed" : "reopened", "", {}});
  if (before.dueAt != after.dueAt) {
    out.push_back(
        {"rescheduled", after.dueAt.value_or(""), {change("dueAt", before.dueAt, after.dueAt)}});
  }
  ActivityEntry edited{"edited", "", {}};
  for (const auto& tracked : kTrackedFields) {
    // Completing may file the task under its list's completed column: that is the completion.
    if (completion_changed && tracked.key == "statusId") continue;
    const auto from = field_of(before, tracked.key);
    const auto to = field_of(after, tracked.key);
    if (from == to) continue;
    if (!edited.detail.empty()) edited.detail += ", ";
    edited.detail += tracked.label;
    edited.changes.push_back(change(tracked.key, from, to));
  }
  if (!edited.changes.empty()) out.push_back(std::move(edited));
  return out;
}

ActivityEntry createdEntry() { return {"created", "", {}}; }

// Nothing is compared here: an entry is made even when `from` equals `to`, so the caller decides
// whether there was a change.
ActivityEntry editedEntry(std::string_view field, std::string_view label,
                          std::optional<std::string> from, std::optional<std::string> to) {
  return {"edited", std::string(label), {change(field, from, to)}};
}

}  // namespace tuvo::domain
