// The list tools: create a list, a board column, a whole workflow (a project list with its
// columns and first tasks); delete a list (waits for the person's approval).
#include "assistant/tool_support.hpp"
#include "assistant/toolbox.hpp"
#include "assistant/writes.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "store/statuses.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

using nlohmann::json;

// A missing name and one of spaces only are refused alike, since the schema's minLength of 1 lets
// " " through. The trimmed text is what gets stored: "  Reading " becomes "Reading".
std::string name_arg(const json& args, const char* key) {
  std::string name(trim(text_arg(args, key).value_or("")));
  if (name.empty()) api::invalid_field(key, "\"" + std::string(key) + "\" must not be blank.");
  return name;
}

// Both flags default to false, which gives a plain list, and without parentListId no parent is
// set. The new id goes back to the model so that later calls can refer to the list.
ToolResult create_list(ToolContext& ctx, const json& args) {
  commands::NewList list;
  list.name = name_arg(args, "name");
  list.parent_id = text_arg(args, "parentListId");
  list.is_folder = args.value("isFolder", false);
  list.is_project = args.value("isProject", false);
  const auto id = writes::create_list(ctx, list);
  Action action{
      "create_list", true,
      std::string(list.is_folder ? "Created folder " : "Created list ") + in_quotes(list.name),
      std::nullopt, std::nullopt};
  return {{{"id", id}, {"name", list.name}, {"isFolder", list.is_folder}}, {action}, true};
}

// Without a listId the column is a global one, and the line shown to the person then names no
// list.
ToolResult create_column(ToolContext& ctx, const json& args) {
  commands::NewStatus status;
  status.name = name_arg(args, "name");
  status.list_id = text_arg(args, "listId");
  status.is_completed = args.value("isCompleted", false);
  std::string where;
  if (status.list_id) {
    where = ctx.actor.db.read([&](soci::session& sql) {
      // Read before the write, under the person's id, so a list this read refuses stops the call
      // before a column is added.
      return reads::task_list(sql, ctx.actor.user_id, *status.list_id).name;
    });
  }
  // The answer is built from the stored row, so name and flag are those the store now holds.
  const auto row = writes::create_column(ctx, status);
  Action action{"create_column", true,
                "Added column " + in_quotes(row.name) + (where.empty() ? "" : " to " + where),
                std::nullopt, std::nullopt};
  return {{{"id", row.id}, {"name", row.name}, {"isCompleted", row.is_completed}}, {action}, true};
}

// A project list with its own columns (the last one is where finished work goes) and its first
// tasks in the first column.
ToolResult create_workflow(ToolContext& ctx, const json& args) {
  // The steps follow the ids: the list must exist before its columns, and the columns before the
  // tasks that start in the first of them.
  commands::NewList list;
  list.name = name_arg(args, "name");
  list.parent_id = text_arg(args, "parentListId");
  list.is_project = true;
  const auto columns = texts_arg(args, "columns");
  // Checked for every column before the first write, so a blank name such as " " can't leave
  // behind a board with only some of its columns.
  for (const auto& c : columns) {
    if (trim(c).empty()) api::invalid_field("columns", "Column names must not be blank.");
  }
  const auto list_id = writes::create_list(ctx, list);
  // changed is set from the start, as the list already exists by now.
  ToolResult result{json::object(), {}, true};
  std::string column_names;
  std::optional<std::string> first_column;
  json column_ids = json::array();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    commands::NewStatus status;
    status.name = std::string(trim(columns[i]));
    status.list_id = list_id;
    // True for the last column only: with "To do", "Doing", "Done" the size is 3, and i + 1
    // reaches it at i = 2.
    status.is_completed = i + 1 == columns.size();
    const auto row = writes::create_column(ctx, status);
    // Set on the first pass only; the tasks below start in this column.
    if (!first_column) first_column = row.id;
    column_ids.push_back({{"id", row.id}, {"name", row.name}});
    column_names += (i == 0 ? "" : ", ") + row.name;
  }
  // Added before the tasks, so the person reads about the board first and then one line for each
  // task.
  result.actions.push_back(
      {"create_workflow", true,
       "Set up board " + in_quotes(list.name) + " with columns " + column_names, std::nullopt,
       std::nullopt});
  // The new tasks all go into this one list, so a map with a single entry is enough for their
  // cards and the lists needn't be read again.
  const ListNames names{{list_id, list.name}};
  json tasks = json::array();
  for (const auto& title : texts_arg(args, "tasks")) {
    // Written as a JSON body so that read_task_fields turns it into the fields of a new task; the
    // keys must be the ones it reads.
    json body{{"title", title}, {"listId", list_id}};
    if (first_column) body["statusId"] = *first_column;
    const auto task = writes::create_task(ctx, api::read_task_fields(body), std::nullopt);
    tasks.push_back({{"id", task.task.id}, {"title", task.task.title}});
    result.actions.push_back({"create_workflow", true, "Created task " + in_quotes(task.task.title),
                              task_card(task, names), std::nullopt});
  }
  result.data = {
      {"listId", list_id}, {"name", list.name}, {"columns", column_ids}, {"tasks", tasks}};
  return result;
}

// Makes the line the person approves and changes nothing. The owned_list read doubles as the check
// that the call could run, and the count comes from the same database read as the name.
std::string describe_delete_list(ToolContext& ctx, const json& args) {
  return ctx.actor.db.read([&](soci::session& sql) {
    // The dereference relies on the schema, which requires listId to be a string.
    const auto list = reads::owned_list(sql, ctx.actor.user_id, *text_arg(args, "listId"));
    const auto counts = store::open_task_counts(sql, ctx.actor.user_id);
    // A list absent from the map has no open tasks. With 0 the brackets are left out, 1 gives " (1
    // open task)" and 3 gives " (3 open tasks)".
    const auto open = counts.count(list.id) ? counts.at(list.id) : 0;
    std::string detail = std::string(list.is_folder ? "Delete folder " : "Delete list ") +
                         in_quotes(list.name) + " and everything in it";
    if (open > 0)
      detail += " (" + std::to_string(open) + (open == 1 ? " open task)" : " open tasks)");
    return detail;
  });
}

// Looks the list up again instead of relying on describe_delete_list, since the list may have
// changed between proposal and approval.
ToolResult delete_list(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "listId");
  // Must come before the delete: the name and the folder flag are needed for the message
  // afterwards.
  const auto list = ctx.actor.db.read(
      [&](soci::session& sql) { return reads::owned_list(sql, ctx.actor.user_id, id); });
  writes::delete_list(ctx, id);
  Action action{
      "delete_list", true,
      std::string(list.is_folder ? "Deleted folder " : "Deleted list ") + in_quotes(list.name),
      std::nullopt, std::nullopt};
  return {{{"deleted", id}}, {action}, true};
}

}  // namespace

// Each entry fills ToolSpec in the order of its fields: name, description, schema, kind, run,
// describe. The functions above lean on these schemas for required arguments and types, so
// loosening one means checking its function too. Tools that run at once have no describe and pass
// nullptr.
void add_list_tools(std::vector<ToolSpec>& tools) {
  tools.push_back({"create_list",
                   "Creates a list (or a folder of lists), optionally inside another.",
                   R"({"type":"object","properties":{
                        "name":{"type":"string","minLength":1,"maxLength":200},
                        "parentListId":{"type":"string","maxLength":100},
                        "isFolder":{"type":"boolean"},
                        "isProject":{"type":"boolean"}},
                      "required":["name"],"additionalProperties":false})"_json,
                   ToolKind::Change, create_list, nullptr});
  // isCompleted carries a description because the model can't tell from the name what the flag
  // does to tasks.
  tools.push_back({"create_column",
                   "Adds a board column (a workflow status) to a list, or a global one.",
                   R"({"type":"object","properties":{
                        "name":{"type":"string","minLength":1,"maxLength":100},
                        "listId":{"type":"string","maxLength":100},
                        "isCompleted":{"type":"boolean","description":"tasks here count as done"}},
                      "required":["name"],"additionalProperties":false})"_json,
                   ToolKind::Change, create_column, nullptr});
  // At least two columns are required, so the one where tasks start is never the one for finished
  // work.
  tools.push_back(
      {"create_workflow",
       "Sets up a Kanban board: a project list with its own columns in order (the last is for "
       "finished work) and optional first tasks in the first column.",
       R"({"type":"object","properties":{
            "name":{"type":"string","minLength":1,"maxLength":200},
            "columns":{"type":"array","items":{"type":"string","minLength":1,"maxLength":100},"minItems":2,"maxItems":12},
            "tasks":{"type":"array","items":{"type":"string","minLength":1,"maxLength":500},"maxItems":50},
            "parentListId":{"type":"string","maxLength":100}},
          "required":["name","columns"],"additionalProperties":false})"_json,
       ToolKind::Change, create_workflow, nullptr});
  // NeedsApproval goes together with a describe function, which supplies the text the person
  // agrees to before delete_list runs.
  tools.push_back({"delete_list",
                   "Deletes a list or folder with everything in it. Needs the person's approval.",
                   R"({"type":"object","properties":{"listId":{"type":"string","maxLength":100}},
                       "required":["listId"],"additionalProperties":false})"_json,
                   ToolKind::NeedsApproval, delete_list, describe_delete_list});
}

}  // namespace tuvo::assistant
