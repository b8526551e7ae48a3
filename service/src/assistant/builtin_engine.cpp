/*
 * Answers a fixed set of requests without a language model by playing the model's part in a turn.
 * BuiltInEngine::next reads the intent from the person's last message: while no tool result
 * follows it, first_step asks for tool calls or replies directly, and once results are there,
 * reply_from words them. No progress is stored between the two steps, since the intent is read
 * again from the conversation. Results are matched to calls by position, so the order of calls in
 * first_step and the indexes in reply_from must change together.
 */
#include "assistant/builtin_engine.hpp"

#include <algorithm>
#include <regex>

#include "assistant/prompt.hpp"
#include "assistant/tool_support.hpp"
#include "domain/quick_add.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

// Sent for a request for help and for a message whose intent isn't recognised, so it should name
// what first_step can handle.
const char* const kEngineFallback =
    "I can do a few things without a language model: add tasks (*add buy milk tomorrow 9am to "
    "#errands*), tell you what's due today, this week or overdue, complete, move or reschedule "
    "a task by name, create a list, a board or a note, and search your tasks and notes. For "
    "anything else, a language model needs to be set up on the server.";

namespace {

using nlohmann::json;

constexpr std::size_t kShownTasks = 15;

ModelReply say(std::string text) { return {std::move(text), {}}; }

// Ids are numbered within one reply ("engine-1", "engine-2") and start again at 1 in the next.
ModelReply call(std::string content, std::vector<std::pair<std::string, json>> calls) {
  ModelReply reply{std::move(content), {}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    reply.tool_calls.push_back(
        {"engine-" + std::to_string(i + 1), calls[i].first, calls[i].second, ""});
  }
  return reply;
}

std::string bold(const std::string& text) { return "**" + text + "**"; }

// --- Finding what the person names ------------------------------------------------------------

struct Found {
  // Either this is set and problem is empty, or it is empty and problem holds the text to send
  // back; callers test this one.
  std::optional<SearchHit> hit;
  std::string problem;  // the reply when nothing (or too much) was found
};

// "this", "it", "this task", "this note": what the window says is open (the task in the editor,
// else the note on screen; "note" names the note). Its id is checked like any other when the
// tool runs.
std::optional<SearchHit> open_item(const std::optional<std::string>& view,
                                   const std::string& name) {
  // Must match the whole name: "this" and "that one" refer to the open item, while "this report"
  // is left to the search.
  static const std::regex pronoun(R"(^(?:this|it|that)(?:\s+(task|note|one))?$)",
                                  std::regex::icase);
  // These patterns repeat the wording of the window's context text, so a change of that wording
  // must be made here too. The greedy group lets a title contain quotes itself, and the "re"
  // delimiter is needed because the pattern contains a bracket followed by a quote, which would
  // end a plain raw string.
  static const std::regex task_line(
      R"re(The task currently open in the editor is "(.*)" \(id: ([^)\s]+)\))re");
  static const std::regex note_line(
      R"re(The note currently open on screen is "(.*)" \(id: ([^)\s]+)\))re");
  std::smatch said;
  if (!view || !std::regex_match(name, said, pronoun)) return std::nullopt;
  // Saying "note" skips the open task. Saying "task" doesn't skip the note: with only a note open,
  // "this task" gives the note, and the caller has to look at the hit's kind.
  const bool note_named = said[1].matched && to_lower_ascii(said[1].str()) == "note";
  std::smatch m;
  if (!note_named && std::regex_search(*view, m, task_line))
    return SearchHit{"task", m[2].str(), m[1].str(), "", std::nullopt, std::nullopt, false};
  if (std::regex_search(*view, m, note_line))
    return SearchHit{"note", m[2].str(), m[1].str(), "", std::nullopt, std::nullopt, false};
  return std::nullopt;
}

// Searches one kind of item: "task", "note" or "list". A title equal to the name, ignoring case
// and outer blanks, wins even among several hits; failing that, a single hit is taken although its
// title differs. Several inexact hits give a question that lists them, so the engine doesn't guess
// which one to change.
Found find_one(ToolContext& ctx, const std::string& name, const char* kind) {
  SearchQuery query;
  query.text = name;
  query.tasks = std::string(kind) == "task";
  query.notes = std::string(kind) == "note";
  query.lists = std::string(kind) == "list";
  query.limit = 6;
  const auto hits = ctx.search.search(ctx.actor.user_id, query);
  for (const auto& h : hits) {
    if (iequals(trim(h.title), trim(name))) return {h, ""};
  }
  if (hits.size() == 1) return {hits.front(), ""};
  if (hits.empty()) {
    return {std::nullopt, std::string("I couldn't find a ") + kind + " called " + bold(name) + "."};
  }
  std::string text = std::string("Which ") + kind + " do you mean?\n";
  for (const auto& h : hits) text += "\n- " + h.title;
  return {std::nullopt, text};
}

// Accepts "#errands" as well as "Errands". Archived lists and folders are passed over, so a task
// can't be sent to one of them by name. The name is taken by value because it is trimmed here.
std::optional<store::ListRow> list_named(const std::vector<store::ListRow>& lists,
                                         std::string name) {
  name = std::string(trim(name));
  if (!name.empty() && name.front() == '#') name.erase(0, 1);
  for (const auto& l : lists) {
    if (!l.archived && !l.is_folder && iequals(trim(l.name), name)) return l;
  }
  return std::nullopt;
}

// The lists a task may be filed in, depth-first in sidebar order, for the quick-add grammar.
std::vector<domain::QuickAddList> quick_add_lists(const std::vector<store::ListRow>& lists) {
  std::vector<domain::QuickAddList> out;
  // A std::function, because the lambda has to call itself. It starts with the lists that have no
  // parent.
  std::function<void(const std::optional<std::string>&)> walk =
      [&](const std::optional<std::string>& parent) {
        std::vector<const store::ListRow*> children;
        for (const auto& l : lists)
          if (l.parent_id == parent && !l.archived) children.push_back(&l);
        // Stable, so lists with equal positions keep the order they came in.
        std::stable_sort(children.begin(), children.end(),
                         [](const auto* a, const auto* b) { return a->position < b->position; });
        for (const auto* l : children) {
          // A folder isn't offered itself, but its children are still visited. An archived parent
          // was left out above, so nothing below it is reached.
          if (!l->is_folder) out.push_back({l->id, l->name});
          walk(l->id);
        }
      };
  walk(std::nullopt);
  return out;
}

// --- Wording replies from tool results --------------------------------------------------------

// The tool results since the person's last message, as the data they carried.
std::vector<json> results_since_last_message(const std::vector<ModelMessage>& conversation,
                                             bool& after_user) {
  std::vector<json> out;
  after_user = false;
  // Reads backwards and stops at the person's last message, so results from earlier requests don't
  // count. Inserting at the front restores the order of the calls: result 0 belongs to call 0.
  for (auto it = conversation.rbegin(); it != conversation.rend(); ++it) {
    if (it->role == "user") break;
    if (it->role != "tool") continue;
    after_user = true;
    // Parsing without exceptions: content that isn't JSON gives a discarded value, for which
    // contains() is false, so the code that words replies treats it as having no data.
    out.insert(out.begin(), json::parse(it->content, nullptr, false));
  }
  return out;
}

// Gives, for example, "- **Buy milk** — Tomorrow · Errands · high priority"; a fact the task lacks
// is left out together with its separator.
std::string task_line(const json& task) {
  std::string line = "- " + bold(task.value("title", std::string()));
  std::vector<std::string> facts;
  if (task.contains("due")) facts.push_back(task["due"].get<std::string>());
  if (task.contains("listName")) facts.push_back(task["listName"].get<std::string>());
  if (task.value("priority", 0) == 3) facts.push_back("high priority");
  for (std::size_t i = 0; i < facts.size(); ++i) line += (i == 0 ? " — " : " · ") + facts[i];
  return line;
}

// Lists at most kShownTasks tasks and counts the rest: with 18 tasks, 15 lines and then "…and 3
// more."
std::string task_lines(const json& tasks, std::size_t total) {
  std::string out;
  std::size_t shown = 0;
  for (const auto& t : tasks) {
    if (shown == kShownTasks) break;
    out += "\n" + task_line(t);
    ++shown;
  }
  if (total > shown) out += "\n\n…and " + std::to_string(total - shown) + " more.";
  return out;
}

// An empty list when the result has no quoted data or no "tasks" in it, so callers can loop
// without a check.
json tasks_of(const json& result) {
  return result.contains(kQuotedDataKey) ? result[kQuotedDataKey].value("tasks", json::array())
                                         : json::array();
}

std::string agenda_reply(const std::string& window, json tasks) {
  // For tomorrow, first_step asks for the whole week, so the list is cut down here to tasks whose
  // due text begins with "Tomorrow". This has to happen before the empty test and the count in the
  // heading.
  if (window == "tomorrow") {
    json kept = json::array();
    for (const auto& t : tasks)
      if (t.value("due", std::string()).rfind("Tomorrow", 0) == 0) kept.push_back(t);
    tasks = kept;
  }
  struct Words {
    const char* window;
    const char* heading;
    const char* none;
  };
  static const Words kWords[] = {
      {"today", "Due today", "Nothing is due today."},
      {"overdue", "Overdue", "Nothing is overdue — nice work."},
      {"tomorrow", "Due tomorrow", "Nothing is due tomorrow."},
      {"this_week", "Due this week", "Nothing is due this week."},
      {"upcoming", "Coming up", "Nothing is scheduled after today."},
      {"next", "Flagged", "No task is flagged as a next action."},
      {"waiting", "Waiting for", "You're not waiting on anything."},
  };
  // An unknown window gets the wording for this week. The index depends on the order of the table
  // above.
  const Words* words = &kWords[3];
  for (const auto& w : kWords)
    if (window == w.window) words = &w;
  if (tasks.empty()) return words->none;
  return bold(std::string(words->heading) + " (" + std::to_string(tasks.size()) + ")") + "\n" +
         task_lines(tasks, tasks.size());
}

// The open tasks most worth doing first: higher priority, then earlier due.
void by_urgency(json& tasks) {
  std::vector<json> v(tasks.begin(), tasks.end());
  std::stable_sort(v.begin(), v.end(), [](const json& a, const json& b) {
    const int pa = a.value("priority", 0);
    const int pb = b.value("priority", 0);
    if (pa != pb) return pa > pb;
    // The dates are compared as text. "~" sorts after digits and letters in ASCII, so a task
    // without a date comes last within its priority; equal tasks keep their order.
    return a.value("dueAt", std::string("~")) < b.value("dueAt", std::string("~"));
  });
  tasks = json(v);
}

// Takes copies, so sorting doesn't touch the caller's data.
std::string plan_reply(json overdue, json today) {
  by_urgency(overdue);
  by_urgency(today);
  if (overdue.empty() && today.empty()) {
    return "Nothing is due or overdue today — a good day to get ahead on the week, or to pick "
           "something from your lists.";
  }
  std::string out = "Here's a plan for today:\n";
  if (!overdue.empty()) {
    out += "\n" + bold("First, catch up on what's overdue") + "\n" +
           task_lines(overdue, overdue.size()) + "\n";
  }
  if (!today.empty()) {
    // "Then" makes sense only after an overdue section, so the heading changes when there is none.
    out += "\n" + bold(overdue.empty() ? "Due today" : "Then what's due today") + "\n" +
           task_lines(today, today.size()) + "\n";
  }
  return out;
}

std::string what_now_reply(json overdue, json today, json next) {
  by_urgency(overdue);
  by_urgency(today);
  // The first group that isn't empty decides, in the order overdue, today, flagged; an overdue
  // task of low priority therefore beats a high one due today. Flagged tasks aren't sorted here
  // and keep the order the tool gave.
  for (const auto* group : {&overdue, &today, &next}) {
    if (group->empty()) continue;
    const auto& t = group->front();
    std::string why = group == &overdue ? "it's overdue"
                      : group == &today ? "it's due today"
                                        : "you flagged it";
    return "I'd start with " + bold(t.value("title", std::string())) + " — " + why + ".";
  }
  return "Nothing is due, overdue or flagged. Pick something you'd enjoy getting ahead on — or "
         "flag a few tasks as next actions so I can suggest one.";
}

std::string search_reply(const std::string& text, const json& result) {
  const auto hits = result.contains(kQuotedDataKey)
                        ? result[kQuotedDataKey].value("results", json::array())
                        : json::array();
  if (hits.empty()) return "I found nothing matching " + bold(text) + ".";
  std::string out;
  // Groups the hits under headings in this fixed order, whatever order the search returned. A kind
  // without hits gets no heading.
  for (const auto& [kind, heading] : {std::pair<const char*, const char*>{"task", "Tasks"},
                                      {"note", "Notes"},
                                      {"list", "Lists"}}) {
    std::string lines;
    for (const auto& h : hits) {
      if (h.value("kind", std::string()) != kind) continue;
      lines += "\n- " + h.value("title", std::string());
      if (h.contains("listName")) lines += " · " + h["listName"].get<std::string>();
      if (h.value("completed", false)) lines += " (done)";
    }
    if (!lines.empty()) out += (out.empty() ? "" : "\n\n") + bold(heading) + lines;
  }
  return out;
}

// Gives, for example, "Added **Buy milk** — due Tomorrow, in Errands. Labels: home." The facts
// come from the tool's result, so the person sees what was stored and not what was typed.
std::string created_task_reply(const json& task) {
  std::string out = "Added " + bold(task.value("title", std::string()));
  std::vector<std::string> facts;
  if (task.contains("due")) facts.push_back("due " + task["due"].get<std::string>());
  if (task.contains("listName")) facts.push_back("in " + task["listName"].get<std::string>());
  for (std::size_t i = 0; i < facts.size(); ++i) out += (i == 0 ? " — " : ", ") + facts[i];
  out += ".";
  if (task.contains("labels")) {
    std::string labels;
    for (const auto& l : task["labels"])
      labels += (labels.empty() ? "" : ", ") + l.get<std::string>();
    out += " Labels: " + labels + ".";
  }
  return out;
}

std::string reply_from(const Intent& intent, const std::string& message,
                       const std::vector<json>& results) {
  // One failed call decides the whole reply, even when others succeeded; the first error in call
  // order is shown.
  for (const auto& r : results) {
    if (r.contains("error")) return "I couldn't do that: " + r["error"].get<std::string>();
  }
  // A missing result or one without data becomes an empty object, so the value() calls below fall
  // back to their defaults instead of throwing.
  const auto data = [&](std::size_t i) {
    return i < results.size() && results[i].contains(kQuotedDataKey) ? results[i][kQuotedDataKey]
                                                                     : json::object();
  };
  switch (intent.kind) {
    case IntentKind::AddTask:
      return created_task_reply(data(0));
    case IntentKind::Agenda:
      return agenda_reply(intent.target, tasks_of(results.at(0)));
    // Same order as the calls in first_step: overdue, then today; WhatNow adds the flagged tasks
    // as a third.
    case IntentKind::PlanDay:
      return plan_reply(tasks_of(results.at(0)), tasks_of(results.at(1)));
    case IntentKind::WhatNow:
      return what_now_reply(tasks_of(results.at(0)), tasks_of(results.at(1)),
                            tasks_of(results.at(2)));
    case IntentKind::Complete:
      return "Done — " + bold(data(0).value("title", std::string())) + " is complete.";
    case IntentKind::Move:
      return "Moved " + bold(data(0).value("title", std::string())) + " to " +
             bold(data(0).value("listName", std::string("the list"))) + ".";
    case IntentKind::Reschedule:
      return bold(data(0).value("title", std::string())) + " is now due " +
             data(0).value("due", std::string("then")) + ".";
    case IntentKind::CreateList: {
      std::string out = std::string("Created the ") +
                        (data(0).value("isFolder", false) ? "folder " : "list ") +
                        bold(data(0).value("name", std::string())) + ".";
      if (to_lower_ascii(message).find("suggest") != std::string::npos) {
        out +=
            " I can't come up with suggestions without a language model, but you can add "
            "them here one by one.";
      }
      return out;
    }
    case IntentKind::CreateNote:
      return "Created the note " + bold(data(0).value("title", std::string())) + ".";
    // The columns are spelled out here and in first_step's create_workflow call; the two must
    // agree.
    case IntentKind::CreateBoard:
      return "Set up the board " + bold(data(0).value("name", std::string())) +
             " with the columns To Do, In Progress and Done. Open it from the sidebar to add "
             "cards.";
    case IntentKind::Search:
      return search_reply(intent.subject, results.at(0));
    // A deletion that has run ends up here as well.
    default:
      return "Done.";
  }
}

}  // namespace

// The tool list and the time limit aren't used: the tool names are fixed in first_step, and no
// request leaves for a model server.
ModelReply BuiltInEngine::next(const std::vector<ModelMessage>& conversation,
                               const std::vector<ToolSpec>&, std::chrono::milliseconds) {
  std::string message;
  for (auto it = conversation.rbegin(); it != conversation.rend(); ++it) {
    if (it->role == "user") {
      message = it->content;
      break;
    }
  }
  const auto intent = read_intent(message);
  bool answered = false;
  const auto results = results_since_last_message(conversation, answered);
  // Any tool result since the last message leads to a reply without further calls, so the engine
  // asks for tools at most once per message.
  if (answered) return say(reply_from(intent, message, results));
  return first_step(intent, message);
}

// Picks the tool calls for an intent, or replies at once when a name is missing, nothing matches
// or a date can't be read. What the person named is resolved to an id here, before a call is made.
ModelReply BuiltInEngine::first_step(const Intent& intent, const std::string&) {
  switch (intent.kind) {
    case IntentKind::AddTask:
      return add_task(intent);
    case IntentKind::Agenda:
      // "tomorrow" is fetched with the this_week filter and narrowed in agenda_reply.
      return call("", {{"list_tasks",
                        {{"filter", intent.target == "tomorrow" ? "this_week" : intent.target}}}});
    case IntentKind::PlanDay:
      return call("",
                  {{"list_tasks", {{"filter", "overdue"}}}, {"list_tasks", {{"filter", "today"}}}});
    case IntentKind::WhatNow:
      return call("", {{"list_tasks", {{"filter", "overdue"}}},
                       {"list_tasks", {{"filter", "today"}}},
                       {"list_tasks", {{"filter", "next"}}}});
    case IntentKind::Complete:
    case IntentKind::Move:
    case IntentKind::Reschedule: {
      // The open item goes before a search by name. These three intents work on tasks, so an open
      // note is turned down instead of having its id passed as a taskId.
      const auto open = open_item(view_, intent.subject);
      if (open && open->kind != "task") return say("That's a note, not a task.");
      const auto found = open ? Found{open, ""} : find_one(ctx_, intent.subject, "task");
      if (!found.hit) return say(found.problem);
      const auto& id = found.hit->id;
      if (intent.kind == IntentKind::Complete)
        return call("", {{"complete_task", {{"taskId", id}}}});
      if (intent.kind == IntentKind::Move) {
        const auto list = list_named(lists_of(ctx_), intent.target);
        if (!list) return say("I couldn't find a list called " + bold(intent.target) + ".");
        return call("", {{"update_task", {{"taskId", id}, {"listId", list->id}}}});
      }
      // The phrase is read against the person's local time and the result turned back into an
      // instant, so "tomorrow 9am" means nine o'clock in their zone.
      const auto due = domain::parseNaturalDate(intent.target, ctx_.zone.toLocal(ctx_.now));
      if (!due) return say("I couldn't read " + bold(intent.target) + " as a date.");
      return call(
          "", {{"update_task",
                {{"taskId", id}, {"dueAt", domain::formatInstant(ctx_.zone.toInstant(due->at))}}}});
    }
    case IntentKind::CreateList:
      if (intent.subject.empty()) return say("What should I call the new list?");
      return call("", {{"create_list",
                        {{"name", intent.subject}, {"isFolder", intent.target == "folder"}}}});
    case IntentKind::CreateNote:
      if (intent.subject.empty()) return say("What should I call the note?");
      return call("", {{"create_note", {{"title", intent.subject}, {"content", intent.target}}}});
    case IntentKind::CreateBoard:
      return call("", {{"create_workflow",
                        {{"name", intent.subject},
                         {"columns", json::array({"To Do", "In Progress", "Done"})}}}});
    case IntentKind::Search:
      return call("", {{"search", {{"query", intent.subject}, {"includeCompleted", true}}}});
    case IntentKind::Delete: {
      const auto open = open_item(view_, intent.subject);
      // The open item's own kind goes before the one in the message, and without either a task is
      // meant. The kind also picks the tool and its id argument: with a note open, "delete this"
      // gives delete_note with noteId.
      const std::string kind = open ? open->kind : intent.target.empty() ? "task" : intent.target;
      const auto found = open ? Found{open, ""} : find_one(ctx_, intent.subject, kind.c_str());
      if (!found.hit) return say(found.problem);
      const auto key = kind == "task" ? "taskId" : kind == "list" ? "listId" : "noteId";
      return call("This can't be undone, so I'll wait for your OK.",
                  {{"delete_" + kind, {{key, found.hit->id}}}});
    }
    case IntentKind::Greeting:
      return say("Hi! Tell me what to add, ask what's due today, or say *plan my day*.");
    case IntentKind::Help:
    case IntentKind::Unknown:
      break;
  }
  return say(kEngineFallback);
}

// Works in two passes: a list named at the end of the text is split off first, then the quick-add
// grammar reads date, priority, effort and labels from what remains. Arguments that weren't found
// are left out of the call.
ModelReply BuiltInEngine::add_task(const Intent& intent) {
  const auto lists = lists_of(ctx_);
  std::string text = intent.subject;
  std::optional<std::string> list_id;
  // "… to #errands", "… to my Errands list": the list the task goes to.
  static const std::regex to_list(
      R"(^([\s\S]*?)\s+(?:to|in|into|on)\s+(?:the\s+|my\s+)?(?:#(\S+)|([^#]+?)\s+list)$)",
      std::regex::ECMAScript | std::regex::icase);
  std::smatch m;
  // "buy milk to my Errands list" gives "buy milk" and "Errands"; "buy milk to #errands" fills the
  // second group instead of the third. "call Ann on Friday" has neither a # nor the word "list" at
  // its end, so it stays whole for the grammar to read.
  if (std::regex_match(text, m, to_list)) {
    const auto name = m[2].matched ? m[2].str() : m[3].str();
    if (const auto list = list_named(lists, name)) {
      list_id = list->id;
      text = m[1].str();
    } else if (m[2].matched) {
      text = m[1].str() + " #" + name;  // no such list: a label, as the grammar has it
    } else {
      // Someone who says "list" means a list, so an unknown one is reported and no task is
      // created.
      return say("I couldn't find a list called " + bold(std::string(trim(name))) + ".");
    }
  }
  domain::QuickAddContext qctx;
  qctx.lists = quick_add_lists(lists);
  // Local time, so that relative dates in the text follow the person's calendar.
  qctx.now = ctx_.zone.toLocal(ctx_.now);
  // The labels already in use are handed to the grammar along with the lists.
  ctx_.actor.db.read([&](soci::session& sql) {
    for (const auto& l : store::labels_in_use(sql, ctx_.actor.user_id))
      qctx.labels.push_back(l.name);
  });
  const auto parse = domain::parseQuickAdd(text, qctx);
  const auto raw = std::string(trim(text));
  if (raw.empty()) return say("What should the task say?");
  // When the grammar takes the whole text and leaves no title, as it may with a text that is just
  // a date, the text itself becomes the title.
  json args{{"title", parse.cleanTitle.empty() ? raw : parse.cleanTitle}};
  // A list split off above goes before one the grammar found in the remaining text.
  if (list_id)
    args["listId"] = *list_id;
  else if (parse.listId)
    args["listId"] = *parse.listId;
  if (parse.due) args["dueAt"] = domain::formatInstant(ctx_.zone.toInstant(parse.due->at));
  if (parse.priority) args["priority"] = *parse.priority;
  if (parse.effort) args["effort"] = *parse.effort;
  if (!parse.labels.empty()) args["labels"] = parse.labels;
  return call("", {{"create_task", args}});
}

}  // namespace tuvo::assistant
