#pragma once
// Reading Task fields from request bodies. Every field is optional; a present field with a wrong
// type or value answers 400 (INVALID_FIELD, with the field's name in `details`). Read-only fields
// (createdAt, updatedAt, subtaskCount, attachmentCount, children) and unknown keys are ignored.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/recurrence.hpp"

namespace tuvo::api {

template <class T>
using Nullable = std::optional<T>;  // a value that may be null

struct TaskFields {
  std::optional<std::string> title;  // trimmed, line breaks folded into spaces, not empty
  std::optional<std::string> description;
  std::optional<Nullable<std::string>> list_id;
  std::optional<Nullable<std::string>> parent_task_id;
  std::optional<Nullable<std::string>> status_id;
  std::optional<int> priority;
  std::optional<double> position;
  std::optional<Nullable<std::string>> due_at;  // wire form
  std::optional<Nullable<std::string>> start_at;
  std::optional<Nullable<std::string>> hide_until;
  std::optional<Nullable<std::string>> remind_at;
  std::optional<Nullable<std::string>> completed_at;
  std::optional<std::string> context_tags;  // normalised JSON array text
  std::optional<Nullable<long long>> effort;
  std::optional<bool> is_next_action;
  std::optional<Nullable<domain::RecurrenceRule>> recurrence;
  std::optional<Nullable<std::string>> type;
  std::optional<Nullable<std::string>> best_time;
  std::optional<Nullable<std::string>> assignee_id;
  std::optional<bool> completed;
};

TaskFields read_task_fields(const nlohmann::json& body);

// The client-minted `id` of a create, when given: 1 to 100 characters of letters, digits and
// "-", "_", ".", ":".
std::optional<std::string> read_task_id(const nlohmann::json& body);

// A rule as the record carries it: the `weekdays` key only when there are weekdays.
std::string recurrence_json(const domain::RecurrenceRule& rule);
// A stored rule; nothing when unreadable.
std::optional<domain::RecurrenceRule> stored_recurrence(const std::string& json);

// 400 INVALID_FIELD for `field`.
[[noreturn]] void invalid_field(std::string_view field, const std::string& message);
// A "#" followed by six hexadecimal digits.
bool is_hex_colour(std::string_view text);

}  // namespace tuvo::api
