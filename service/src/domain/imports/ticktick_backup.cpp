/*
 * Turns a parsed TickTick backup into an import plan of lists, board columns and tasks, with
 * counts of what was taken or skipped. The read goes from the outside in: folders, projects,
 * columns, then tasks, where each stage records the ids it kept and later ones check their
 * references against them. Dates, reminders and priorities go through small helpers that give
 * nothing, or a default, for a value they cannot read. Parent links are settled once the tasks are
 * in the plan.
 */
#include "domain/imports/ticktick_backup.hpp"

#include <unordered_map>
#include <unordered_set>

#include "domain/imports/import_dates.hpp"
#include "domain/imports/json_read.hpp"
#include "domain/imports/recurrence_text.hpp"
#include "domain/instant.hpp"
#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace jr = json_read;

namespace {

constexpr const char* kInboxKey = "inbox";

// An empty array counts as missing, so a backup with an empty "projects" and a filled
// "projectProfiles" is read from the second key. The order of the keys is the order of preference.
const nlohmann::json& first_array(const nlohmann::json& data,
                                  std::initializer_list<std::string_view> keys) {
  for (const auto key : keys) {
    const auto& a = jr::array(data, key);
    if (!a.empty()) return a;
  }
  return jr::array(data, "");
}

const nlohmann::json& task_array(const nlohmann::json& data) {
  const auto& tasks = jr::array(data, "tasks");
  if (!tasks.empty()) return tasks;
  if (const auto* bean = jr::field(data, "syncTaskBean")) return jr::array(*bean, "update");
  return tasks;
}

int priority_of(const nlohmann::json& task) {
  const int p = static_cast<int>(jr::number(task, "priority").value_or(0));
  if (p >= 5) return 3;
  if (p >= 3) return 2;
  if (p >= 1) return 1;
  return 0;
}

std::optional<std::string> instant_of(const nlohmann::json& object, std::string_view key) {
  if (const auto text = jr::text(object, key)) return normaliseInstant(*text);
  return std::nullopt;
}

// A date of an all-day item is the day in the item's own zone.
std::optional<std::chrono::year_month_day> all_day_date(const std::string& text,
                                                        const std::optional<Zone>& item_zone,
                                                        const Zone& user_zone) {
  // Without a time and offset there is no instant to move between zones, so leading_date reads the
  // text instead. With one, the zone decides the day: 2024-03-09T23:00:00.000+0000 in
  // Europe/Berlin is midnight on 10 March, so the result is 10 March and not 9.
  const auto at = parseInstant(text);
  if (!at) return leading_date(text);
  const auto local = (item_zone ? *item_zone : user_zone).toLocal(*at);
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local)};
}

std::optional<std::string> day_start(std::chrono::year_month_day day, const Zone& zone) {
  return formatInstant(zone.toInstant(LocalTime{std::chrono::local_days{day}.time_since_epoch()}));
}

// "TRIGGER:-PT30M", "TRIGGER:P0DT9H0M0S": a signed ISO 8601 duration, in milliseconds.
std::optional<long long> trigger_offset(std::string_view trigger) {
  std::string text{trim(trigger)};
  if (starts_with_icase(text, "TRIGGER:")) text.erase(0, 8);
  long long sign = 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = -1;
    text.erase(0, 1);
  }
  if (text.empty() || (text.front() != 'P' && text.front() != 'p')) return std::nullopt;
  long long total = 0;
  long long number = 0;
  bool in_time = false;
  bool any = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      // Checked after each digit, so number cannot overflow, and even 100000 weeks is about
      // 6.05e13 ms, well inside long long.
      if (number > 100000) return std::nullopt;
      continue;
    }
    long long unit = 0;
    if (c == 'T') {
      in_time = true;
      continue;
    }
    if (c == 'W') unit = 7LL * 86400000;
    if (c == 'D') unit = 86400000;
    // H, M and S have a unit only after the T. An M before it means months, which have no fixed
    // length, so "P1M" keeps a zero unit and is refused.
    if (c == 'H' && in_time) unit = 3600000;
    if (c == 'M' && in_time) unit = 60000;
    if (c == 'S' && in_time) unit = 1000;
    if (unit == 0) return std::nullopt;
    // For "-PT30M" this adds 30 * 60000 = 1800000, and the sign makes the result -1800000;
    // "P0DT9H0M0S" adds 0, then 32400000, then 0 twice.
    total += number * unit;
    number = 0;
    any = true;
  }
  if (!any) return std::nullopt;
  return sign * total;
}

struct Dates {
  std::optional<std::string> due;
  std::optional<std::string> start;
  std::optional<Instant> anchor;  // what reminders count from
};

// All-day items are reduced to a calendar day, timed ones to an instant; in both branches a
// readable start stands in when no due date was read.
Dates dates_of(const nlohmann::json& task, const Zone& user_zone) {
  Dates out;
  const bool all_day = jr::flag(task, "isAllDay");
  const auto named = jr::text(task, "timeZone");
  const auto item_zone = named ? Zone::named(*named) : std::nullopt;
  const auto due = jr::text(task, "dueDate");
  const auto start = jr::text(task, "startDate");
  if (all_day) {
    if (due) {
      if (const auto day = all_day_date(*due, item_zone, user_zone)) {
        // The day was found in the item's zone but is written in the user's, so it stays the same
        // calendar day. The anchor is the user's midnight, which puts a nine-hour trigger at 09:00
        // unless the clocks change that morning.
        out.due = date_only(*day, user_zone);
        out.anchor = parseInstant(*day_start(*day, user_zone));
      }
    }
    if (start && start != due) {
      if (const auto day = all_day_date(*start, item_zone, user_zone)) {
        out.start = day_start(*day, user_zone);
        if (!out.due) out.due = date_only(*day, user_zone);
      }
    }
  } else {
    if (due) out.due = flexible_instant(*due, item_zone ? *item_zone : user_zone);
    if (start) {
      const auto start_at = flexible_instant(*start, item_zone ? *item_zone : user_zone);
      // Compared after conversion, so one moment written in different ways still counts as equal.
      // This has to come before due borrows the start, or a lone start would be dropped as a
      // duplicate.
      if (start_at != out.due) out.start = start_at;
      if (!out.due) out.due = start_at;
    }
    if (out.due) out.anchor = parseInstant(*out.due);
  }
  return out;
}

}  // namespace

TickTickImport read_ticktick_backup(const nlohmann::json& data, bool include_closed,
                                    const Zone& zone, const std::string& now) {
  const auto& projects = first_array(data, {"projects", "projectProfiles"});
  const auto& tasks = task_array(data);
  if (!data.is_object() || (projects.empty() && tasks.empty() && !data.contains("projects"))) {
    throw ImportRejected("This is not a TickTick backup: it has no \"projects\" or \"tasks\".");
  }
  TickTickImport out;
  auto& plan = out.plan;
  auto& counts = out.counts;

  std::unordered_set<std::string> folders;
  for (const auto& folder : first_array(data, {"folders", "projectGroups"})) {
    const auto id = jr::id(folder, "id");
    if (!id || jr::flag(folder, "deleted")) continue;
    ListPlan list;
    // Folders and projects share plan.lists, so the prefix keeps a folder's key from matching a
    // project's id. The same prefix is built again for parent_key below.
    list.key = "folder:" + *id;
    list.name = jr::text_or(folder, "name", "Folder");
    list.is_folder = true;
    list.position = jr::number(folder, "sortOrder").value_or(0);
    folders.insert(*id);
    ++counts.folders;
    plan.lists.push_back(std::move(list));
  }

  std::unordered_set<std::string> known_projects;
  std::unordered_set<std::string> imported_projects;
  for (const auto& project : projects) {
    const auto id = jr::id(project, "id");
    if (!id || jr::flag(project, "deleted")) continue;
    // Recorded before the closed test, so a task of a left-out project can be told from a task
    // whose project is not in the backup.
    known_projects.insert(*id);
    const bool closed = jr::flag(project, "closed");
    if (closed && !include_closed) continue;
    ListPlan list;
    list.key = *id;
    list.name = jr::text_or(project, "name", "Untitled list");
    list.position = jr::number(project, "sortOrder").value_or(0);
    list.archived = closed;
    if (const auto colour = jr::text(project, "color");
        colour && colour->size() == 7 && colour->front() == '#') {
      list.color = to_lower_ascii(*colour);
    }
    if (const auto group = jr::id(project, "groupId"); group && folders.count(*group)) {
      list.parent_key = "folder:" + *group;
    }
    list.created_at = instant_of(project, "createdTime");
    list.updated_at = instant_of(project, "modifiedTime");
    imported_projects.insert(*id);
    ++counts.lists;
    plan.lists.push_back(std::move(list));
  }
  bool uses_inbox = false;

  std::unordered_set<std::string> columns;
  std::unordered_map<std::string, std::string> column_project;
  for (const auto& column : jr::array(data, "columns")) {
    const auto id = jr::id(column, "id");
    const auto project = jr::id(column, "projectId");
    if (!id || !project || !imported_projects.count(*project)) continue;
    StatusPlan status;
    status.key = *id;
    status.list_key = project;
    status.name = jr::text_or(column, "name", "Column");
    status.position = jr::number(column, "sortOrder").value_or(0);
    columns.insert(*id);
    column_project[*id] = *project;
    ++counts.statuses;
    plan.statuses.push_back(std::move(status));
  }

  std::unordered_set<std::string> imported_tasks;
  for (const auto& item : tasks) {
    const auto id = jr::id(item, "id");
    if (!id || jr::flag(item, "deleted")) continue;
    const auto project = jr::id(item, "projectId").value_or("");
    std::optional<std::string> list_key;
    // The order matters: an inbox project listed in the backup keeps its own list, and only an
    // unlisted id starting with "inbox" goes to the shared Inbox. A task that fits no branch is
    // counted in skipped_no_list.
    if (imported_projects.count(project)) {
      list_key = project;
    } else if (known_projects.count(project)) {
      ++counts.skipped_closed;
      continue;
    } else if (project.rfind("inbox", 0) == 0) {
      list_key = kInboxKey;
      uses_inbox = true;
    } else {
      ++counts.skipped_no_list;
      continue;
    }
    TaskPlan task;
    task.key = *id;
    task.list_key = list_key;
    task.title = jr::text_or(item, "title", "Untitled task");
    const auto content = jr::text_or(item, "content");
    const auto desc = jr::text_or(item, "desc");
    task.description = content;
    if (!desc.empty() && desc != content) {
      task.description += (task.description.empty() ? "" : "\n\n") + desc;
    }
    task.priority = priority_of(item);
    task.position = jr::number(item, "sortOrder").value_or(0);
    // A column of another project would give the task a status its list does not have, so the task
    // then goes without one.
    if (const auto column = jr::id(item, "columnId");
        column && columns.count(*column) && column_project[*column] == project) {
      task.status_key = column;
    }
    const auto dates = dates_of(item, zone);
    task.due_at = dates.due;
    task.start_at = dates.start;
    if (const auto repeat = jr::text(item, "repeatFlag")) {
      task.recurrence = rule_from_rrule(*repeat);
      if (task.recurrence && jr::text_or(item, "repeatFrom") == "1") {
        task.recurrence->mode = RecurrenceMode::AfterCompletion;
        *task.recurrence = normaliseRule(*task.recurrence);
      }
    }
    if (dates.anchor) {
      for (const auto& reminder : jr::array(item, "reminders")) {
        // Reminders are triggers, or objects carrying one ({"trigger": …}).
        std::string trigger;
        if (reminder.is_string()) trigger = reminder.get<std::string>();
        if (reminder.is_object()) trigger = jr::text_or(reminder, "trigger");
        // The first trigger that parses is the one used; unreadable ones are passed over. With an
        // anchor of 09:00Z, "TRIGGER:-PT30M" gives 08:30Z. A result outside the wire range sets
        // nothing, and later triggers are still not tried.
        if (const auto offset = trigger_offset(trigger)) {
          const Instant at = *dates.anchor + std::chrono::milliseconds{*offset};
          if (inWireRange(at)) task.remind_at = formatInstant(at);
          break;
        }
      }
    }
    for (const auto& tag : jr::array(item, "tags")) {
      if (tag.is_string()) task.labels.push_back(tag.get<std::string>());
    }
    task.created_at = instant_of(item, "createdTime");
    task.updated_at = instant_of(item, "modifiedTime");
    const int status = static_cast<int>(jr::number(item, "status").value_or(0));
    // Both done and abandoned tasks count as completed. The time falls back from completedTime to
    // modifiedTime to now, so completed_at is filled either way.
    if (status == 2 || status == -1) {
      task.completed_at = instant_of(item, "completedTime").value_or(task.updated_at.value_or(now));
    }
    if (const auto parent = jr::id(item, "parentId")) task.parent_key = parent;
    imported_tasks.insert(*id);
    // Checklist items: subtasks of this task.
    for (const auto& step : jr::array(item, "items")) {
      const auto step_id = jr::id(step, "id");
      if (!step_id) continue;
      TaskPlan sub;
      // Joined with the task's id, so equal step ids in different tasks stay apart: step 7 of task
      // 42 becomes "42/7".
      sub.key = *id + "/" + *step_id;
      sub.list_key = task.list_key;
      sub.parent_key = *id;
      sub.title = jr::text_or(step, "title", "Untitled step");
      sub.position = jr::number(step, "sortOrder").value_or(0);
      const auto step_dates = dates_of(step, zone);
      sub.due_at = step_dates.due;
      if (jr::flag(step, "status")) {
        // A step without its own time is taken to be finished with its task, or at now if the task
        // is still open.
        sub.completed_at =
            instant_of(step, "completedTime").value_or(task.completed_at.value_or(now));
      }
      sub.created_at = task.created_at;
      imported_tasks.insert(sub.key);
      plan.tasks.push_back(std::move(sub));
    }
    plan.tasks.push_back(std::move(task));
  }
  if (uses_inbox) {
    ListPlan inbox;
    inbox.key = kInboxKey;
    inbox.name = "Inbox";
    inbox.is_inbox = true;
    plan.lists.push_back(std::move(inbox));
  }
  // Has to wait for the end of the loop, when imported_tasks holds every planned key, steps
  // included.
  settle_parents(plan.tasks, imported_tasks, counts);
  return out;
}

}  // namespace tuvo::domain::imports
