// The tools that only read: lists, tasks by filter, one task, search, notes, one note, columns.
#include <algorithm>

#include "assistant/tool_support.hpp"
#include "assistant/toolbox.hpp"
#include "commands/note_rows.hpp"
#include "domain/smart_filter.hpp"
#include "reads/owned.hpp"
#include "reads/tasks.hpp"
#include "store/notes.hpp"
#include "store/statuses.hpp"

namespace tuvo::assistant {

namespace {

using nlohmann::json;

// Stands in when a call gives no limit, for tasks and for notes alike; the schemas let a call ask
// for 1 to 200.
constexpr long long kDefaultTaskLimit = 50;

// Counts and lists come from the same read, and the counts are joined to the lists by id. Optional
// facts are left out instead of being sent as null or false, which keeps the result short for the
// model.
ToolResult list_lists(ToolContext& ctx, const json&) {
  json lists = json::array();
  ctx.actor.db.read([&](soci::session& sql) {
    const auto counts = store::open_task_counts(sql, ctx.actor.user_id);
    for (const auto& l : store::lists_of_owner(sql, ctx.actor.user_id)) {
      if (l.archived) continue;
      json item{{"id", l.id}, {"name", l.name}, {"isFolder", l.is_folder}};
      if (l.parent_id) item["parentListId"] = *l.parent_id;
      if (l.is_project) item["isProject"] = true;
      // A list without an entry in the counts gets no openTaskCount at all, rather than 0.
      if (const auto c = counts.find(l.id); c != counts.end()) item["openTaskCount"] = c->second;
      lists.push_back(std::move(item));
    }
  });
  // The empty action list and the false say that nothing was changed; the other read tools end the
  // same way.
  return {{{"lists", lists}}, {}, false};
}

// The query a filter name asks for; "this_week": open tasks due from today through six days on.
domain::FilterQuery filter_query(const std::string& name, const ToolContext& ctx) {
  // Handled here, ahead of the parser for the other filter names, because it has its own window of
  // days.
  if (name == "this_week") {
    const auto window = domain::dayWindow(ctx.zone, ctx.now);
    domain::FilterQuery q;
    q.dueFrom = window.todayStart;
    // Seven days and twelve hours on is noon of the same weekday next week, and startOfDay takes
    // that back to midnight. From Monday 00:00 it gives the next Monday 00:00, so Sunday is the
    // last day in. The twelve hours absorb clock changes: in a week with a 25-hour day, a plain
    // 168 hours would end on Sunday at 23:00 and lose that Sunday.
    q.dueBefore = ctx.zone.startOfDay(window.todayStart + std::chrono::hours(24 * 7 + 12));
    q.requireDue = true;
    q.visibleAt = ctx.now;
    return q;
  }
  const auto filter = domain::parseSmartFilter(name);
  return domain::filterQuery(filter, ctx.zone, ctx.now, false, false);
}

// The order of steps matters: all matching rows are read, sorted and counted, and only then cut to
// the limit. The tasks kept are thus the first in order, not an arbitrary part.
ToolResult list_tasks(ToolContext& ctx, const json& args) {
  const auto filter = text_arg(args, "filter").value_or("open");
  const auto list_id = text_arg(args, "listId");
  const auto limit = args.value("limit", kDefaultTaskLimit);
  const auto query = filter_query(filter, ctx);
  json tasks = json::array();
  std::size_t total = 0;
  ctx.actor.db.read([&](soci::session& sql) {
    auto rows = reads::filtered_tasks(sql, ctx.actor.user_id, query, list_id);
    // Completed tasks keep the order of the query, which the tool's description gives as newest
    // first.
    if (filter != "completed") {
      std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Due dates are compared as text, which follows time as long as they share one ISO 8601
        // form. "~" sorts after digits in ASCII, so tasks without a date come last, and the stable
        // sort leaves equal ones in the order of the query.
        return a.task.due_at.value_or("~") < b.task.due_at.value_or("~");
      });
    }
    const auto names = list_names(store::lists_of_owner(sql, ctx.actor.user_id));
    // Taken before the limit: 120 matches with a limit of 50 give a total of 120 and 50 tasks, so
    // the model can tell that there are more.
    total = rows.size();
    for (const auto& row : rows) {
      if (static_cast<long long>(tasks.size()) >= limit) break;
      tasks.push_back(task_json(row, names, ctx));
    }
  });
  return {{{"filter", filter}, {"total", total}, {"tasks", tasks}}, {}, false};
}

// Takes the whole subtree in one read, then shows the task and its direct children. The lookup of
// list names is shared by all of them.
ToolResult get_task(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "taskId");
  json out;
  ctx.actor.db.read([&](soci::session& sql) {
    const auto subtree = reads::task_subtree(sql, ctx.actor.user_id, id);
    const auto names = list_names(store::lists_of_owner(sql, ctx.actor.user_id));
    // root is a position in rows, so the asked-for task need not be the first row.
    const auto& root = subtree.rows[subtree.root];
    out = task_json(root, names, ctx);
    out["description"] = root.task.description;
    json subtasks = json::array();
    for (const auto& row : subtree.rows) {
      // Deeper descendants are in the subtree too, but their parent is another task, so they are
      // passed over; so is the task itself.
      if (row.task.parent_task_id == root.task.id) subtasks.push_back(task_json(row, names, ctx));
    }
    // A task without children has no "subtasks" key, instead of an empty array.
    if (!subtasks.empty()) out["subtasks"] = subtasks;
  });
  return {out, {}, false};
}

ToolResult search(ToolContext& ctx, const json& args) {
  SearchQuery query;
  query.text = *text_arg(args, "query");
  // Without "kinds" the flags keep the defaults of SearchQuery. With it all three are set:
  // ["note"] turns notes on and the other two off, and an empty array turns all three off.
  // Repeated kinds make no difference.
  if (args.contains("kinds")) {
    const auto kinds = texts_arg(args, "kinds");
    const auto has = [&](const char* k) {
      return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
    };
    query.tasks = has("task");
    query.notes = has("note");
    query.lists = has("list");
  }
  query.include_completed = args.value("includeCompleted", false);
  json hits = json::array();
  // Hits carry only a list's id, so the names are fetched once before the loop instead of once for
  // each hit.
  const auto names = list_names(lists_of(ctx));
  for (const auto& hit : ctx.search.search(ctx.actor.user_id, query)) {
    json item{{"kind", hit.kind}, {"id", hit.id}, {"title", hit.title}};
    if (!hit.snippet.empty()) item["excerpt"] = hit.snippet;
    if (hit.list_id) {
      item["listId"] = *hit.list_id;
      // The id is given even when no name is known for it, so a missing entry costs only the name.
      if (const auto it = names.find(*hit.list_id); it != names.end())
        item["listName"] = it->second;
    }
    if (hit.due_at) item["dueAt"] = *hit.due_at;
    // Notes and lists have no done state, so the key is left out for them.
    if (hit.kind == "task") item["completed"] = hit.completed;
    hits.push_back(std::move(item));
  }
  return {{{"results", hits}}, {}, false};
}

// Gives excerpts only; the model takes an id from here to get_note for the whole text. Absent
// arguments leave their filter fields empty. The limit cuts the summaries in the order the store
// gives them, and no total is reported.
ToolResult list_notes(ToolContext& ctx, const json& args) {
  store::NoteFilter filter;
  filter.folder = text_arg(args, "folder");
  filter.text = text_arg(args, "query");
  const auto limit = args.value("limit", kDefaultTaskLimit);
  json notes = json::array();
  ctx.actor.db.read([&](soci::session& sql) {
    for (const auto& n : store::note_summaries(sql, ctx.actor.user_id, filter)) {
      if (static_cast<long long>(notes.size()) >= limit) break;
      notes.push_back({{"id", n.id},
                       {"title", n.title},
                       {"folder", n.folder},
                       {"excerpt", n.excerpt},
                       {"updatedAt", n.updated_at}});
    }
  });
  return {{{"notes", notes}}, {}, false};
}

ToolResult get_note(ToolContext& ctx, const json& args) {
  const auto note = ctx.actor.db.read([&](soci::session& sql) {
    return commands::owned_note(sql, ctx.actor.user_id, *text_arg(args, "noteId"));
  });
  // The labels are stored as JSON text and are parsed here, so that the model gets an array and
  // not a quoted string. With exceptions turned off, text that does not parse yields a discarded
  // value instead of throwing out of the tool.
  return {{{"id", note.id},
           {"title", note.title},
           {"folder", note.folder},
           {"labels", json::parse(note.context_tags, nullptr, false)},
           {"content", note.content}},
          {},
          false};
}

ToolResult list_columns(ToolContext& ctx, const json& args) {
  const auto list_id = text_arg(args, "listId");
  json columns = json::array();
  ctx.actor.db.read([&](soci::session& sql) {
    // The returned list is not used; the call is here for its check that the list belongs to the
    // person, ahead of reading columns.
    if (list_id) reads::owned_list(sql, ctx.actor.user_id, *list_id);
    for (const auto& s : store::statuses_of_owner(sql, ctx.actor.user_id)) {
      // A column without a list is global and passes. One with a list passes only if that list was
      // asked for: given G global, A1 of list A and B1 of list B, asking for A gives G and A1.
      // Without a listId no list's own column can match, so only G is left.
      if (s.list_id && s.list_id != list_id) continue;
      json item{{"id", s.id}, {"name", s.name}, {"isCompleted", s.is_completed}};
      // An explicit null tells the model that the column is global. Both branches are wrapped in
      // json because the conditional needs one common type.
      item["listId"] = s.list_id ? json(*s.list_id) : json(nullptr);
      columns.push_back(std::move(item));
    }
  });
  return {{{"columns", columns}}, {}, false};
}

}  // namespace

// All of these are of kind Read, so run_turn runs them without asking, they need no describe
// function, and a refusal goes back to the model without an entry in the list of actions.
void add_read_tools(std::vector<ToolSpec>& tools) {
  tools.push_back({"list_lists",
                   "The person's lists and folders (not archived): id, name, parent, open tasks.",
                   R"({"type":"object","properties":{},"additionalProperties":false})"_json,
                   ToolKind::Read, list_lists, nullptr});
  // The filter names in the enum must be ones filter_query can take: "this_week" is handled there
  // and the rest go to parseSmartFilter.
  tools.push_back(
      {"list_tasks",
       "Open tasks by filter: today (due today), overdue, upcoming (due after today), this_week "
       "(due today through the next six days), next (flagged), waiting (@waiting), completed "
       "(newest first) or open (every open task); optionally of one list.",
       R"({"type":"object","properties":{
            "filter":{"type":"string","enum":["today","overdue","upcoming","this_week","next","waiting","completed","open"]},
            "listId":{"type":"string","maxLength":100},
            "limit":{"type":"integer","minimum":1,"maximum":200}},
          "additionalProperties":false})"_json,
       ToolKind::Read, list_tasks, nullptr});
  tools.push_back({"get_task", "One task with its description and subtasks.",
                   R"({"type":"object","properties":{"taskId":{"type":"string","maxLength":100}},
                       "required":["taskId"],"additionalProperties":false})"_json,
                   ToolKind::Read, get_task, nullptr});
  // The kinds in the enum are the very strings that search compares with, so a new kind has to be
  // added in both places.
  tools.push_back(
      {"search",
       "Finds the person's tasks, notes and lists by text. Use it to find the id of something "
       "the person names.",
       R"({"type":"object","properties":{
            "query":{"type":"string","minLength":1,"maxLength":200},
            "kinds":{"type":"array","items":{"type":"string","enum":["task","note","list"]},"maxItems":3},
            "includeCompleted":{"type":"boolean"}},
          "required":["query"],"additionalProperties":false})"_json,
       ToolKind::Read, search, nullptr});
  tools.push_back(
      {"list_notes",
       "The person's notes (titles and excerpts), optionally in a folder or holding a text.",
       R"({"type":"object","properties":{
            "folder":{"type":"string","maxLength":500},
            "query":{"type":"string","maxLength":200},
            "limit":{"type":"integer","minimum":1,"maximum":200}},
          "additionalProperties":false})"_json,
       ToolKind::Read, list_notes, nullptr});
  tools.push_back({"get_note", "One note with its whole Markdown text.",
                   R"({"type":"object","properties":{"noteId":{"type":"string","maxLength":100}},
                       "required":["noteId"],"additionalProperties":false})"_json,
                   ToolKind::Read, get_note, nullptr});
  tools.push_back(
      {"list_columns",
       "The board columns (workflow statuses): the global ones, and a list's own when listId is "
       "given.",
       R"({"type":"object","properties":{"listId":{"type":"string","maxLength":100}},
           "additionalProperties":false})"_json,
       ToolKind::Read, list_columns, nullptr});
}

}  // namespace tuvo::assistant
