// The task tools: create, change, complete one task; delete a task, complete or move many
// (these wait for the person's approval).
#include <map>

#include "assistant/tool_support.hpp"
#include "assistant/toolbox.hpp"
#include "assistant/writes.hpp"
#include "domain/quick_add.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"

namespace tuvo::assistant {

namespace {

using nlohmann::json;

// The Task body a call's arguments stand for, read like the body of a task request.
api::TaskFields task_fields(const json& args, const ToolContext& ctx) {
  // Only keys present in the call are copied, which keeps "not given" apart from "given as null"
  // for read_task_fields.
  json body = json::object();
  for (const char* key :
       {"title", "description", "listId", "statusId", "priority", "effort", "isNextAction"}) {
    if (const auto it = args.find(key); it != args.end()) body[key] = *it;
  }
  // A JSON number such as 2.0 may be held as a floating-point value; this makes it the integer 2.
  // A value that is no number stays as the loop copied it.
  if (const auto it = args.find("priority"); it != args.end() && it->is_number())
    body["priority"] = it->get<long long>();
  // A null effort is no number, so it is left as null and not converted.
  if (const auto it = args.find("effort"); it != args.end() && it->is_number())
    body["effort"] = it->get<long long>();
  // The tool calls this field "labels" while the task body calls it "contextTags", so it can't go
  // through the loop above.
  if (const auto it = args.find("labels"); it != args.end()) body["contextTags"] = *it;
  // Null is passed on, as the way to clear the date. A string is first normalised in the person's
  // time zone, since a plain date or local time names no instant without one.
  if (const auto it = args.find("dueAt"); it != args.end()) {
    if (it->is_null()) {
      body["dueAt"] = nullptr;
    } else {
      const auto due = normalise_due(it->get<std::string>(), ctx.zone);
      // This relies on invalid_field throwing: the next line dereferences the value.
      if (!due) api::invalid_field("dueAt", "\"dueAt\" must be a date or an ISO 8601 instant.");
      body["dueAt"] = *due;
    }
  }
  return api::read_task_fields(body);
}

// Gives an empty string both when there is no due date and when the stored one can't be parsed, so
// callers test for empty before adding words about it.
std::string due_words(const store::TaskRead& task, const ToolContext& ctx) {
  if (!task.task.due_at) return {};
  const auto due = domain::parseInstant(*task.task.due_at);
  return due ? domain::friendlyDueLabel(*due, ctx.zone, ctx.now) : std::string();
}

// Builds the answer for tools that have written one task: the JSON is for the model, the action
// with its card for the person. One map of list names serves both. The result is marked as a
// change, so call it only after the write.
ToolResult task_result(const store::TaskRead& task, const ToolContext& ctx, const char* tool,
                       std::string detail) {
  const auto names = list_names(lists_of(ctx));
  Action action{tool, true, std::move(detail), task_card(task, names), std::nullopt};
  return {task_json(task, names, ctx), {action}, true};
}

std::string list_name(const ToolContext& ctx, const std::string& id) {
  return ctx.actor.db.read(
      [&](soci::session& sql) { return reads::owned_list(sql, ctx.actor.user_id, id).name; });
}

ToolResult create_task(ToolContext& ctx, const json& args) {
  auto fields = task_fields(args, ctx);
  const auto parent = text_arg(args, "parentTaskId");
  // The inbox is filled in only when the call names neither a list nor a parent. With a parent and
  // no list, the list is left unset for the write to settle; without an inbox it also stays unset.
  if (!fields.list_id && !parent) {
    if (const auto inbox = inbox_id(lists_of(ctx)))
      fields.list_id = api::Nullable<std::string>{*inbox};
  }
  const auto task = writes::create_task(ctx, fields, parent);
  // The sentence is built from the stored task, so it tells what was saved and not what was asked
  // for. A task without a due date, put in a list named Home, reads: Created task "Pay rent", in
  // Home.
  std::string detail = "Created task " + in_quotes(task.task.title);
  if (const auto due = due_words(task, ctx); !due.empty()) detail += ", due " + due;
  if (task.task.list_id) detail += ", in " + list_name(ctx, *task.task.list_id);
  return task_result(task, ctx, "create_task", detail);
}

ToolResult update_task(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "taskId");
  const auto fields = task_fields(args, ctx);
  const auto task = writes::update_task(ctx, id, fields);
  std::string detail = "Updated " + in_quotes(task.task.title);
  // taskId is required and counts as one argument, so a size of two means exactly one other field
  // was given. With taskId and dueAt the text says that the task was rescheduled or its date
  // cleared; with a priority as well it stays at "Updated".
  const bool only_due = args.size() == 2 && args.contains("dueAt");
  const bool only_list = args.size() == 2 && args.contains("listId");
  if (only_due) {
    const auto due = due_words(task, ctx);
    detail = due.empty() ? "Cleared the due date of " + in_quotes(task.task.title)
                         : "Rescheduled " + in_quotes(task.task.title) + " to " + due;
  } else if (only_list && task.task.list_id) {
    detail = "Moved " + in_quotes(task.task.title) + " to " + list_name(ctx, *task.task.list_id);
  }
  return task_result(task, ctx, "update_task", detail);
}

// Works both ways: an absent "completed" counts as true, and false reopens the task. The wording
// follows the same flag as the write.
ToolResult complete_task(ToolContext& ctx, const json& args) {
  const bool completed = args.value("completed", true);
  const auto task = writes::complete_task(ctx, *text_arg(args, "taskId"), completed);
  return task_result(task, ctx, "complete_task",
                     (completed ? "Completed " : "Reopened ") + in_quotes(task.task.title));
}

std::string describe_delete_task(ToolContext& ctx, const json& args) {
  const auto task = task_of(ctx, *text_arg(args, "taskId"));
  std::string detail = "Delete task " + in_quotes(task.task.title);
  // The person is told that the subtasks go too: a count of 1 adds "and its 1 subtask", 4 adds
  // "and its 4 subtasks", and 0 adds nothing.
  if (task.subtask_count > 0) {
    detail += " and its " + std::to_string(task.subtask_count) +
              (task.subtask_count == 1 ? " subtask" : " subtasks");
  }
  return detail;
}

ToolResult delete_task(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "taskId");
  // Read first, because the title is needed after the delete; if this lookup throws, nothing is
  // deleted.
  const auto task = task_of(ctx, id);
  writes::delete_task(ctx, id);
  Action action{"delete_task", true, "Deleted task " + in_quotes(task.task.title), std::nullopt,
                std::nullopt};
  return {{{"deleted", id}}, {action}, true};
}

// "A", "B" and 3 more.
std::string some_titles(const std::vector<std::string>& titles) {
  // At most three titles are named and the rest are counted: five titles give the first three "and
  // 2 more", three give no tail, and none give an empty string.
  std::string out;
  const std::size_t shown = std::min<std::size_t>(titles.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) out += (i == 0 ? "" : ", ") + in_quotes(titles[i]);
  if (titles.size() > shown) out += " and " + std::to_string(titles.size() - shown) + " more";
  return out;
}

// Keeps the order of the ids, repeats included. All are read in one session, and an exception for
// one id ends the whole lookup.
std::vector<std::string> titles_of(ToolContext& ctx, const std::vector<std::string>& ids) {
  std::vector<std::string> titles;
  ctx.actor.db.read([&](soci::session& sql) {
    for (const auto& id : ids)
      titles.push_back(reads::owned_task(sql, ctx.actor.user_id, id).task.title);
  });
  return titles;
}

std::string count_of(std::size_t n) { return std::to_string(n) + (n == 1 ? " task" : " tasks"); }

// Looks up every title though at most three are shown, so an ApiError for any id stops the
// proposal before the person is asked.
std::string describe_complete_tasks(ToolContext& ctx, const json& args) {
  const auto ids = texts_arg(args, "taskIds");
  const bool completed = args.value("completed", true);
  return (completed ? "Complete " : "Reopen ") + count_of(ids.size()) + ": " +
         some_titles(titles_of(ctx, ids));
}

// Each id is its own write, with no transaction around them all. With a, b and c where b is
// refused, a and c stay done, "taskIds" holds a and c, and there are three actions, the middle one
// marked as failed.
ToolResult complete_tasks(ToolContext& ctx, const json& args) {
  const bool completed = args.value("completed", true);
  ToolResult result{json::object(), {}, true};
  const auto names = list_names(lists_of(ctx));
  json done = json::array();
  for (const auto& id : texts_arg(args, "taskIds")) {
    try {
      const auto task = writes::complete_task(ctx, id, completed);
      // Added only after the write has returned, so a refused id never gets into the list.
      done.push_back(id);
      result.actions.push_back(
          {"complete_tasks", true,
           (completed ? "Completed " : "Reopened ") + in_quotes(task.task.title),
           task_card(task, names), std::nullopt});
    } catch (const http::ApiError& e) {
      result.actions.push_back({"complete_tasks", false, e.what(), std::nullopt, std::nullopt});
    }
  }
  result.data = {{"completed", completed}, {"taskIds", done}};
  return result;
}

// The target list and the titles are looked up in separate reads, both before the person is asked,
// so the question shows names and not ids.
std::string describe_move_tasks(ToolContext& ctx, const json& args) {
  const auto ids = texts_arg(args, "taskIds");
  const auto list = ctx.actor.db.read([&](soci::session& sql) {
    return reads::task_list(sql, ctx.actor.user_id, *text_arg(args, "listId")).name;
  });
  return "Move " + count_of(ids.size()) + " to " + list + ": " + some_titles(titles_of(ctx, ids));
}

ToolResult move_tasks(ToolContext& ctx, const json& args) {
  const auto list_id = *text_arg(args, "listId");
  // Only the list is set, and the same fields are used for each task, so the other fields are left
  // as not given.
  api::TaskFields fields;
  fields.list_id = api::Nullable<std::string>{list_id};
  ToolResult result{json::object(), {}, true};
  const auto names = list_names(lists_of(ctx));
  json moved = json::array();
  // The name is only for the wording. If the id isn't among the person's lists, "the list" stands
  // in, and it is left to each write to accept or refuse the move.
  const auto name = names.count(list_id) ? names.at(list_id) : std::string("the list");
  for (const auto& id : texts_arg(args, "taskIds")) {
    // A refusal is recorded and the loop goes on, so tasks moved earlier stay moved and later ones
    // are still tried.
    try {
      const auto task = writes::update_task(ctx, id, fields);
      moved.push_back(id);
      result.actions.push_back({"move_tasks", true,
                                "Moved " + in_quotes(task.task.title) + " to " + name,
                                task_card(task, names), std::nullopt});
    } catch (const http::ApiError& e) {
      result.actions.push_back({"move_tasks", false, e.what(), std::nullopt, std::nullopt});
    }
  }
  result.data = {{"listId", list_id}, {"taskIds", moved}};
  return result;
}

// Shared by create_task and update_task, which each add their own id field to a copy. Null is
// allowed for statusId, dueAt and effort alone. A field added here must also be carried over in
// task_fields, or it passes the check and is then dropped. Being a namespace constant, it may not
// be set yet while other files' globals are being initialised.
const json kTaskFields = R"({
  "title":{"type":"string","minLength":1,"maxLength":500},
  "description":{"type":"string","maxLength":20000},
  "listId":{"type":"string","maxLength":100},
  "statusId":{"type":["string","null"],"maxLength":100},
  "dueAt":{"type":["string","null"],"maxLength":40,"description":"ISO 8601: an instant, a local date-time, or a date"},
  "priority":{"type":"integer","minimum":0,"maximum":3,"description":"0 none, 1 low … 3 high"},
  "labels":{"type":"array","items":{"type":"string","minLength":1,"maxLength":100},"maxItems":20},
  "effort":{"type":["integer","null"],"minimum":1,"maximum":100000,"description":"estimate in minutes"},
  "isNextAction":{"type":"boolean"}
})"_json;

// Refusing extra properties makes call_error reject misspelt fields, and the count of arguments in
// update_task relies on it.
json object_schema(json properties, const std::vector<std::string>& required) {
  return {{"type", "object"},
          {"properties", std::move(properties)},
          {"required", required},
          {"additionalProperties", false}};
}

// At least one id, so the bulk tools never get an empty list through the schema check, and at most
// 200, which bounds the writes of one call.
const json kTaskIds =
    R"({"type":"array","items":{"type":"string","maxLength":100},"minItems":1,"maxItems":200})"_json;

}  // namespace

void add_task_tools(std::vector<ToolSpec>& tools) {
  // A copy, so that parentTaskId is offered when creating and not when updating; taskId is added
  // the same way below for updates only.
  auto create = kTaskFields;
  create["parentTaskId"] = R"({"type":"string","maxLength":100})"_json;
  tools.push_back({"create_task",
                   "Creates a task (in the Inbox unless a list or a parent task is given).",
                   object_schema(create, {"title"}), ToolKind::Change, create_task, nullptr});
  auto update = kTaskFields;
  update["taskId"] = R"({"type":"string","maxLength":100})"_json;
  tools.push_back({"update_task",
                   "Changes one task: title, description, due date (null clears it), priority, "
                   "labels, estimate, list (moves it) or column.",
                   object_schema(update, {"taskId"}), ToolKind::Change, update_task, nullptr});
  tools.push_back({"complete_task", "Marks one task done (or not done, with completed false).",
                   object_schema(R"({"taskId":{"type":"string","maxLength":100},
                                     "completed":{"type":"boolean"}})"_json,
                                 {"taskId"}),
                   ToolKind::Change, complete_task, nullptr});
  tools.push_back(
      {"delete_task", "Deletes a task with its subtasks. Needs the person's approval.",
       object_schema(R"({"taskId":{"type":"string","maxLength":100}})"_json, {"taskId"}),
       ToolKind::NeedsApproval, delete_task, describe_delete_task});
  // The inner braces become a JSON object because each pair begins with a string; a pair that
  // began with something else would turn the whole into an array.
  tools.push_back(
      {"complete_tasks",
       "Marks several tasks done at once (or not done). Needs the person's approval.",
       object_schema({{"taskIds", kTaskIds}, {"completed", R"({"type":"boolean"})"_json}},
                     {"taskIds"}),
       ToolKind::NeedsApproval, complete_tasks, describe_complete_tasks});
  tools.push_back(
      {"move_tasks", "Moves several tasks into a list at once. Needs the person's approval.",
       object_schema(
           {{"taskIds", kTaskIds}, {"listId", R"({"type":"string","maxLength":100})"_json}},
           {"taskIds", "listId"}),
       ToolKind::NeedsApproval, move_tasks, describe_move_tasks});
}

}  // namespace tuvo::assistant
