#include "domain/imports/todoist_backup.hpp"

#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "domain/imports/import_dates.hpp"
#include "domain/imports/json_read.hpp"
#include "domain/imports/recurrence_text.hpp"
#include "domain/instant.hpp"

namespace tuvo::domain::imports {

namespace jr = json_read;

namespace {

int priority_of(const nlohmann::json& item) {
  // Todoist: 4 is the most urgent ("p1"), 1 the default.
  switch (static_cast<int>(jr::number(item, "priority").value_or(1))) {
    case 4:
      return 3;
    case 3:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

// A key whose text does not parse is treated like a missing one, so the next key still gets its
// turn.
std::optional<std::string> instant_of(const nlohmann::json& object,
                                      std::initializer_list<std::string_view> keys) {
  for (const auto key : keys) {
    if (const auto text = jr::text(object, key)) {
      if (const auto wire = normaliseInstant(*text)) return wire;
    }
  }
  return std::nullopt;
}

// Changes the task only when due is an object with a date. The words of an unreadable repetition
// are appended to the description, so the caller has to set that first.
void read_due(const nlohmann::json& due, TaskPlan& task, const Zone& user_zone) {
  if (!due.is_object()) return;
  const auto date = jr::text(due, "date");
  if (!date) return;
  const auto named = jr::text(due, "timezone");
  const auto zone = named ? Zone::named(*named) : std::nullopt;
  task.due_at = flexible_instant(*date, zone ? *zone : user_zone);
  if (jr::flag(due, "is_recurring")) {
    const auto text = jr::text_or(due, "string");
    task.recurrence = rule_from_due_string(text);
    if (!task.recurrence && !text.empty()) {
      // Kept in words where no rule says it.
      task.description +=
          (task.description.empty() ? "" : "\n\n") + std::string("Repeats: ") + text;
    }
  }
}

}  // namespace

// The match is exact and case-sensitive; an unlisted name gives nothing, which leaves the list
// without a colour.
std::optional<std::string> todoist_colour(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kPalette = {{
      {"berry_red", "#b8256f"}, {"red", "#db4035"},         {"orange", "#ff9933"},
      {"yellow", "#fad000"},    {"olive_green", "#afb83b"}, {"lime_green", "#7ecc49"},
      {"green", "#299438"},     {"mint_green", "#6accbc"},  {"teal", "#158fad"},
      {"sky_blue", "#14aaf5"},  {"light_blue", "#96c3eb"},  {"blue", "#4073ff"},
      {"grape", "#884dff"},     {"violet", "#af38eb"},      {"lavender", "#eb96eb"},
      {"magenta", "#e05194"},   {"salmon", "#ff8d85"},      {"charcoal", "#808080"},
      {"grey", "#b8b8b8"},      {"taupe", "#ccac93"},
  }};
  for (const auto& [key, hex] : kPalette) {
    if (key == name) return std::string(hex);
  }
  return std::nullopt;
}

TodoistImport read_todoist_backup(const nlohmann::json& data, bool include_archived,
                                  const Zone& zone, const std::string& now) {
  if (!data.is_object() || (!data.contains("projects") && !data.contains("items"))) {
    throw ImportRejected("This is not a Todoist backup: it has no \"projects\" or \"items\".");
  }
  TodoistImport out;
  auto& plan = out.plan;
  auto& counts = out.counts;

  // Projects: deleted ones are gone; archived ones (and what is inside them) only when asked.
  std::unordered_set<std::string> archived_projects;
  std::unordered_map<std::string, const nlohmann::json*> projects;
  for (const auto& project : jr::array(data, "projects")) {
    const auto id = jr::id(project, "id");
    if (!id || jr::flag(project, "is_deleted")) continue;
    // Points at the entry rather than copying it, so data must outlive this map. A repeated id
    // keeps the last entry.
    projects[*id] = &project;
  }
  for (const auto& [id, project] : projects) {
    // A project inside an archived one is archived with it.
    const nlohmann::json* at = project;
    // Stops a loop of parents: with A under B and B under A, the walk from A records B, then A,
    // and ends when B comes up again.
    std::set<std::string> seen;
    while (at) {
      if (jr::flag(*at, "is_archived")) {
        archived_projects.insert(id);
        break;
      }
      const auto parent = jr::id(*at, "parent_id");
      if (!parent || !seen.insert(*parent).second) break;
      const auto it = projects.find(*parent);
      // A parent that is absent or deleted ends the walk, and the project then counts as not
      // archived.
      at = it == projects.end() ? nullptr : it->second;
    }
  }
  std::unordered_set<std::string> imported_projects;
  for (const auto& project : jr::array(data, "projects")) {
    const auto id = jr::id(project, "id");
    if (!id || !projects.count(*id)) continue;
    const bool archived = archived_projects.count(*id) > 0;
    if (archived && !include_archived) continue;
    ListPlan list;
    list.key = *id;
    list.name = jr::text_or(project, "name", "Untitled project");
    list.position = jr::number(project, "child_order").value_or(0);
    list.color = todoist_colour(jr::text_or(project, "color"));
    list.archived = archived;
    list.is_inbox = jr::flag(project, "inbox_project") || jr::flag(project, "is_inbox_project");
    if (const auto parent = jr::id(project, "parent_id");
        parent && projects.count(*parent) && !list.is_inbox) {
      list.parent_key = parent;
    }
    list.created_at = instant_of(project, {"added_at", "created_at"});
    list.updated_at = instant_of(project, {"updated_at"});
    imported_projects.insert(*id);
    if (!list.is_inbox) ++counts.lists;
    plan.lists.push_back(std::move(list));
  }
  // A parent that was left out (archived, skipped) leaves its children at the top.
  for (auto& list : plan.lists) {
    // A second pass is needed because a child may come before its parent, so imported_projects is
    // complete only now.
    if (list.parent_key && !imported_projects.count(*list.parent_key)) list.parent_key.reset();
  }

  std::unordered_set<std::string> sections;
  // Sections left out as archived take their tasks with them, while a task whose section is
  // deleted or unlisted is kept without a column.
  std::unordered_set<std::string> skipped_sections;
  for (const auto& section : jr::array(data, "sections")) {
    const auto id = jr::id(section, "id");
    const auto project = jr::id(section, "project_id");
    if (!id || !project || jr::flag(section, "is_deleted")) continue;
    if (!imported_projects.count(*project)) continue;
    if (jr::flag(section, "is_archived") && !include_archived) {
      skipped_sections.insert(*id);
      continue;
    }
    StatusPlan status;
    status.key = *id;
    status.list_key = project;
    status.name = jr::text_or(section, "name", "Section");
    status.position = jr::number(section, "section_order").value_or(0);
    status.created_at = instant_of(section, {"added_at"});
    sections.insert(*id);
    ++counts.sections;
    plan.statuses.push_back(std::move(status));
  }

  // Labels: by name (Sync API v9) or, in older backups, by label id.
  std::unordered_map<std::string, std::string> label_names;
  for (const auto& label : jr::array(data, "labels")) {
    if (const auto id = jr::id(label, "id")) label_names[*id] = jr::text_or(label, "name");
  }
  // Comments ("notes") go to the end of their task's description.
  std::unordered_map<std::string, std::vector<const nlohmann::json*>> comments;
  for (const auto& note : jr::array(data, "notes")) {
    const auto item = jr::id(note, "item_id");
    if (item && !jr::flag(note, "is_deleted")) comments[*item].push_back(&note);
  }

  std::unordered_map<std::string, const nlohmann::json*> items;
  for (const auto& item : jr::array(data, "items")) {
    const auto id = jr::id(item, "id");
    if (id && !jr::flag(item, "is_deleted")) items[*id] = &item;
  }
  std::unordered_set<std::string> imported_items;
  for (const auto& item : jr::array(data, "items")) {
    const auto id = jr::id(item, "id");
    if (!id || !items.count(*id)) continue;
    const auto project = jr::id(item, "project_id");
    // Deleted projects are not in this index, so their tasks count as having no list; the next
    // test catches projects that are known but were left out.
    if (!project || !projects.count(*project)) {
      ++counts.skipped_no_list;
      continue;
    }
    const auto section = jr::id(item, "section_id");
    if (!imported_projects.count(*project) || (section && skipped_sections.count(*section))) {
      ++counts.skipped_archived;
      continue;
    }
    TaskPlan task;
    task.key = *id;
    task.list_key = project;
    task.title = jr::text_or(item, "content", "Untitled task");
    task.description = jr::text_or(item, "description");
    task.priority = priority_of(item);
    task.position = jr::number(item, "child_order").value_or(0);
    if (section && sections.count(*section)) task.status_key = section;
    // Runs after the description is set, since read_due may add to it. A task with no due passes a
    // null value, which read_due leaves alone.
    read_due(jr::field(item, "due") ? *jr::field(item, "due") : nlohmann::json(), task, zone);
    // The deadline only fills a gap: a due date that could be read takes precedence.
    if (!task.due_at) {
      if (const auto* deadline = jr::field(item, "deadline")) {
        if (const auto date = jr::text(*deadline, "date"))
          task.due_at = flexible_instant(*date, zone);
      }
    }
    if (const auto* duration = jr::field(item, "duration")) {
      const auto amount = jr::number(*duration, "amount");
      // Other units are ignored because effort is taken in minutes: 45 with "minute" gives 45, and
      // a length in days sets nothing.
      if (amount && *amount > 0 && jr::text_or(*duration, "unit") == "minute") {
        task.effort = static_cast<long long>(*amount);
      }
    }
    for (const auto& label : jr::array(item, "labels")) {
      if (label.is_string()) {
        const auto& name = label.get_ref<const std::string&>();
        // A string that is no known id is already the label's name and is used unchanged.
        const auto it = label_names.find(name);
        task.labels.push_back(it != label_names.end() && !it->second.empty() ? it->second : name);
      } else if (label.is_number_integer()) {
        // A number can only be an id, so one without a matching label is dropped instead of
        // showing as digits.
        const auto it = label_names.find(std::to_string(label.get<long long>()));
        if (it != label_names.end()) task.labels.push_back(it->second);
      }
    }
    task.created_at = instant_of(item, {"added_at", "date_added"});
    task.updated_at = instant_of(item, {"updated_at"});
    if (jr::flag(item, "checked")) {
      // The time of the last update is the nearest guess when no completion time is readable; now
      // comes last, so a checked task always ends up completed.
      task.completed_at =
          instant_of(item, {"completed_at", "date_completed", "updated_at"}).value_or(now);
    }
    if (const auto it = comments.find(*id); it != comments.end()) {
      for (const auto* note : it->second) {
        const auto content = jr::text_or(*note, "content");
        if (content.empty()) continue;
        const auto posted = instant_of(*note, {"posted_at"});
        // The first ten characters of the wire form are the UTC date, so a note is added as ">
        // 2024-03-09: Call back"; without a readable time the date part is left off.
        task.description += (task.description.empty() ? "" : "\n\n") + std::string("> ") +
                            (posted ? posted->substr(0, 10) + ": " : std::string()) + content;
      }
    }
    // This accepts a live parent that was itself skipped. The call to settle_parents therefore
    // gets imported_items, which lists only tasks that were planned.
    if (const auto parent = jr::id(item, "parent_id"); parent && items.count(*parent)) {
      task.parent_key = parent;
    }
    imported_items.insert(*id);
    plan.tasks.push_back(std::move(task));
  }
  settle_parents(plan.tasks, imported_items, counts);
  return out;
}

}  // namespace tuvo::domain::imports
