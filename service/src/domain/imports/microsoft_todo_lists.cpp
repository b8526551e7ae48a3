/*
 * Turns a Microsoft To Do export, already parsed as JSON, into an import plan with counts. The
 * lists are found first, then each list is added along with its nested tasks, and finally tasks
 * kept apart from their lists are attached by list id. Checklist steps become subtasks. Missing
 * fields mostly get a default instead of stopping the import; only data without a recognisable set
 * of lists is rejected here. The resulting plan still needs check_and_order, since steps are added
 * ahead of their task.
 */
#include "domain/imports/microsoft_todo_lists.hpp"

#include <unordered_set>

#include "domain/imports/html_markdown.hpp"
#include "domain/imports/import_dates.hpp"
#include "domain/imports/json_read.hpp"
#include "domain/imports/recurrence_text.hpp"
#include "domain/instant.hpp"
#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace jr = json_read;

namespace {

// Accepts a bare array or an object holding it under "value" or "lists", preferring whichever is
// not empty. The result refers into `data` or to a shared empty array, so `data` must outlive it.
const nlohmann::json& lists_of(const nlohmann::json& data) {
  if (data.is_array()) return data;
  for (const char* key : {"value", "lists"}) {
    const auto& lists = jr::array(data, key);
    if (!lists.empty()) return lists;
  }
  // A key that is present without any lists means an export of nothing, which gives an empty plan
  // instead of an error.
  if (data.is_object() && (data.contains("value") || data.contains("lists"))) {
    return jr::array(data, data.contains("value") ? "value" : "lists");
  }
  throw ImportRejected(
      "This is not a Microsoft To Do export: it should be an array of lists, each with its "
      "\"tasks\".");
}

// {dateTime, timeZone} as an instant.
std::optional<std::string> graph_instant(const nlohmann::json& object, std::string_view key,
                                         const Zone& zone) {
  const auto* value = jr::field(object, key);
  if (!value || !value->is_object()) return std::nullopt;
  const auto local = jr::text(*value, "dateTime");
  if (!local) return std::nullopt;
  // A time without a zone name is read as UTC, not in the importing person's zone.
  return instant_in_zone(*local, jr::text_or(*value, "timeZone", "UTC"), zone);
}

// To Do's due and start dates are days; the time in them is midnight of the day.
std::optional<std::string> graph_day(const nlohmann::json& object, std::string_view key,
                                     const Zone& zone, bool end_of_day) {
  const auto* value = jr::field(object, key);
  if (!value || !value->is_object()) return std::nullopt;
  const auto local = jr::text(*value, "dateTime");
  if (!local) return std::nullopt;
  // Only the date part is used and the time zone is left unread, because converting could shift
  // the day: midnight UTC on 5 March is still 4 March in New York. Here it stays 5 March, at 23:59
  // or 00:00 in `zone`.
  const auto day = leading_date(*local);
  if (!day) return std::nullopt;
  if (end_of_day) return date_only(*day, zone);
  return formatInstant(zone.toInstant(LocalTime{std::chrono::local_days{*day}.time_since_epoch()}));
}

std::string body_of(const nlohmann::json& task) {
  const auto* body = jr::field(task, "body");
  if (!body || !body->is_object()) return {};
  const auto content = jr::text_or(*body, "content");
  if (trim(content).empty()) return {};
  // Content that starts like HTML is converted even when its type says otherwise.
  if (to_lower_ascii(jr::text_or(*body, "contentType")) == "html" || looks_like_html(content)) {
    return html_to_markdown(content).markdown;
  }
  std::string text;
  for (const char c : content) {
    // Dropping carriage returns turns CRLF line ends into plain LF.
    if (c != '\r') text += c;
  }
  return std::string(trim(text));
}

int priority_of(const nlohmann::json& task) {
  const auto importance = jr::text_or(task, "importance");
  if (importance == "high") return 3;
  if (importance == "low") return 1;
  return 0;
}

void add_task(const nlohmann::json& item, const std::string& list_key, std::size_t order,
              const Zone& zone, const std::string& now, MicrosoftTodoImport& out) {
  // A task without an id gets a key made from its list and order, such as "L1#3". The order must
  // therefore be unique within a list, as two equal keys would make check_and_order reject the
  // plan.
  const auto id = jr::id(item, "id").value_or(list_key + "#" + std::to_string(order));
  TaskPlan task;
  task.key = id;
  task.list_key = list_key;
  task.title = jr::text_or(item, "title", "Untitled task");
  task.description = body_of(item);
  task.priority = priority_of(item);
  task.position = static_cast<double>(order);
  task.due_at = graph_day(item, "dueDateTime", zone, true);
  task.start_at = graph_day(item, "startDateTime", zone, false);
  // The flag counts as on when absent, so a reminder time is dropped only when the export turns it
  // off.
  if (jr::flag(item, "isReminderOn", true)) {
    task.remind_at = graph_instant(item, "reminderDateTime", zone);
  }
  if (const auto* recurrence = jr::field(item, "recurrence")) {
    if (const auto* pattern = jr::field(*recurrence, "pattern")) {
      task.recurrence = rule_from_graph_pattern(*pattern);
    }
  }
  for (const auto& category : jr::array(item, "categories")) {
    if (category.is_string()) task.labels.push_back(category.get<std::string>());
  }
  task.created_at = jr::text(item, "createdDateTime")
                        ? normaliseInstant(*jr::text(item, "createdDateTime"))
                        : std::nullopt;
  task.updated_at = jr::text(item, "lastModifiedDateTime")
                        ? normaliseInstant(*jr::text(item, "lastModifiedDateTime"))
                        : std::nullopt;
  if (jr::text_or(item, "status") == "completed") {
    // A completed task needs some completion time, since that field is what marks it as done: its
    // own time is tried first, then the last modification, then `now`.
    task.completed_at =
        graph_instant(item, "completedDateTime", zone).value_or(task.updated_at.value_or(now));
    ++out.counts.completed;
  }
  std::size_t step_order = 0;
  for (const auto& step : jr::array(item, "checklistItems")) {
    TaskPlan sub;
    // The task's id is put in front because steps share one key space with tasks, and a fallback
    // such as "0" would otherwise repeat from task to task.
    sub.key = id + "/" + jr::id(step, "id").value_or(std::to_string(step_order));
    sub.list_key = list_key;
    sub.parent_key = id;
    sub.title = jr::text_or(step, "displayName", "Untitled step");
    sub.position = static_cast<double>(step_order++);
    sub.created_at = jr::text(step, "createdDateTime")
                         ? normaliseInstant(*jr::text(step, "createdDateTime"))
                         : task.created_at;
    if (jr::flag(step, "isChecked")) {
      const auto checked = jr::text(step, "checkedDateTime");
      // A checked step without a usable time of its own takes the task's completion time, or `now`
      // while the task is still open.
      sub.completed_at = (checked ? normaliseInstant(*checked) : std::nullopt)
                             .value_or(task.completed_at.value_or(now));
      ++out.counts.completed;
    }
    ++out.counts.subtasks;
    out.plan.tasks.push_back(std::move(sub));
  }
  ++out.counts.tasks;
  // The task goes in last because the loop above still reads its creation and completion times,
  // and the move empties it.
  out.plan.tasks.push_back(std::move(task));
}

}  // namespace

MicrosoftTodoImport read_microsoft_todo(const nlohmann::json& data, const Zone& zone,
                                        const std::string& now) {
  const auto& lists = lists_of(data);
  MicrosoftTodoImport out;
  std::unordered_set<std::string> list_keys;
  std::size_t list_order = 0;
  for (const auto& list : lists) {
    if (!list.is_object()) continue;
    const auto key = jr::id(list, "id").value_or("list#" + std::to_string(list_order));
    // A repeated list id drops the later list together with its nested tasks.
    if (!list_keys.insert(key).second) continue;
    ListPlan plan_list;
    plan_list.key = key;
    plan_list.name = jr::text_or(list, "displayName", "Untitled list");
    plan_list.position = static_cast<double>(list_order++);
    plan_list.is_inbox = jr::text_or(list, "wellknownListName") == "defaultList";
    // The inbox is left out of the count because its tasks go into an existing list, so no new one
    // is created.
    if (!plan_list.is_inbox) ++out.counts.lists;
    out.plan.lists.push_back(std::move(plan_list));
    std::size_t order = 0;
    for (const auto& item : jr::array(list, "tasks")) {
      if (item.is_object()) add_task(item, key, order++, zone, now, out);
    }
  }
  // Tasks listed apart from their lists.
  if (data.is_object()) {
    std::size_t order = 0;
    for (const auto& item : jr::array(data, "tasks")) {
      if (!item.is_object()) continue;
      const auto list = jr::id(item, "listId");
      if (!list || !list_keys.count(*list)) {
        ++out.counts.skipped_no_list;
        continue;
      }
      // The large offset places these tasks after the nested ones of the same list and keeps
      // fallback keys apart: the first is "L1#1000000", while nested ones start at "L1#0". This
      // holds as long as a list nests no more than a million tasks.
      add_task(item, *list, 1'000'000 + order++, zone, now, out);
    }
  }
  return out;
}

}  // namespace tuvo::domain::imports
