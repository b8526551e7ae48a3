/*
 * Writes the planning records as JSON text and builds the JSON Schemas that describe them. The
 * write_* functions stream straight into the caller's JsonWriter, so the order of calls is the
 * order of the output and each begin needs its matching end. The schemas are kept as text
 * constants, which schema() expands and parses when add_planning_schemas registers them. Nothing
 * ties a writer to its schema, so a key added, renamed or made optional in one has to be changed
 * in the other too.
 */
#include "records/planning_records.hpp"

#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

// Writes the key together with its array, so the caller must be inside an open object. An empty
// vector still gives the key, with [].
void write_tasks(JsonWriter& out, std::string_view name,
                 const std::vector<store::TaskRead>& tasks) {
  out.key(name).begin_array();
  for (const auto& task : tasks) write_task(out, task);
  out.end_array();
}

}  // namespace

// The plan's own figures come from view.plan, but committedCount comes from the view beside it.
// The object opened for "plan" closes just before the outer one.
void write_plan_my_day(JsonWriter& out, const planning::DayPlanView& view) {
  const auto& plan = view.plan;
  out.begin_object();
  // The key is written even without a handoff, as null, because the schema requires it.
  out.key("handoff").string_or_null(view.handoff);
  out.key("candidates").begin_object();
  write_tasks(out, "overdue", view.candidates.overdue);
  write_tasks(out, "today", view.candidates.today);
  write_tasks(out, "nextActions", view.candidates.next_actions);
  out.end_object();
  out.key("plan").begin_object();
  out.key("placements").begin_array();
  for (const auto& p : plan.placements) {
    out.begin_object();
    out.key("taskId").string(p.taskId);
    out.key("title").string(p.title);
    out.key("start").string(domain::formatInstant(p.start));
    out.key("whenLabel").string(p.whenLabel);
    out.key("durationMinutes").integer(p.durationMinutes);
    out.key("committed").boolean(p.committed);
    out.key("reasons").begin_array();
    for (const auto& reason : p.reasons) out.string(reason);
    out.end_array();
    out.end_object();
  }
  out.end_array();
  out.key("placedCount").integer(plan.placedCount);
  out.key("committedCount").integer(view.committed_count);
  out.key("freeMinutes").integer(plan.freeMinutes);
  // An empty note drops the key altogether, which is why "note" has a property in kPlanMyDay but
  // no place in its required list.
  if (!plan.note.empty()) out.key("note").string(plan.note);
  out.end_object();
  out.end_object();
}

// The counts are taken from the same vectors that are written below them, so they match the array
// lengths: two slipped tasks give "slipped": 2 in counts and two entries in the array.
void write_shutdown_review(JsonWriter& out, const planning::ShutdownReview& review) {
  out.begin_object();
  out.key("date").string(domain::formatLocalDay(review.day.day));
  out.key("counts").begin_object();
  out.key("completed").integer(static_cast<long long>(review.completed.size()));
  out.key("slipped").integer(static_cast<long long>(review.slipped.size()));
  out.end_object();
  write_tasks(out, "completed", review.completed);
  write_tasks(out, "slipped", review.slipped);
  out.key("journalPrompt").string(review.journal_prompt);
  out.end_object();
}

// A suggestion holds positions in view.tasks, not the tasks themselves, so every position must be
// valid for the same view. Each suggestion lists all its task ids but shows details for only the
// first few.
void write_organize_suggestions(JsonWriter& out, const planning::OrganizeView& view) {
  out.begin_object();
  out.key("suggestions").begin_array();
  for (const auto& s : view.suggestions) {
    // Every kind other than Tag is written as "group" and takes its name from listName.
    const bool tag = s.kind == domain::SuggestionKind::Tag;
    out.begin_object();
    out.key("id").string(s.id);
    out.key("kind").string(tag ? "tag" : "group");
    out.key("title").string(s.title);
    out.key("rationale").string(s.rationale);
    if (tag) {
      out.key("tag").string(s.tag);
      // The field that does not apply is sent as null rather than left out, since the schema
      // requires both tag and listName.
      out.key("listName").null();
    } else {
      out.key("tag").null();
      out.key("listName").string(s.listName);
    }
    out.key("taskIds").begin_array();
    for (const std::size_t i : s.tasks) out.string(view.tasks[i].id);
    out.end_array();
    out.key("tasks").begin_array();
    // Stops at whichever comes first, the end of the suggestion's tasks or kPreviewTasks, so
    // "tasks" can be shorter than "taskIds". The preview keeps the same order as the ids.
    for (std::size_t k = 0; k < s.tasks.size() && k < domain::kPreviewTasks; ++k) {
      const auto& task = view.tasks[s.tasks[k]];
      out.begin_object();
      out.key("id").string(task.id);
      out.key("title").string(task.title);
      out.key("listName").string_or_null(task.list_name);
      out.end_object();
    }
    out.end_array();
    out.end_object();
  }
  out.end_array();
  out.end_object();
}

void write_organize_applied(JsonWriter& out, const commands::OrganizeApplied& applied) {
  out.begin_object();
  out.key("applied").integer(applied.applied);
  // Without a list id the key is absent, not null; the schema allows only a string here and does
  // not require it.
  if (applied.list_id) out.key("listId").string(*applied.list_id);
  out.end_object();
}

}  // namespace tuvo::api

namespace tuvo::records {

namespace {

// Stands in for each TASKS word in the schema texts below. It refers to the Task schema by name,
// and that schema is not among those added here.
constexpr std::string_view kTaskArray =
    R"({"type":"array","items":{"$ref":"#/components/schemas/Task"}})";

// The bare word TASKS makes this text invalid JSON until schema() has replaced it, so it must not
// be parsed directly. The raw string keeps both backslashes of \\d, and JSON parsing then reduces
// them to the \d the pattern needs. The trend is fixed at exactly 14 entries.
constexpr std::string_view kDashboard = R"({"type":"object",
  "required":["today","overdue","nextActions","counts","stuckProjects","workByList",
              "completionTrend"],
  "properties":{
    "today":TASKS,"overdue":TASKS,"nextActions":TASKS,
    "counts":{"type":"object",
      "required":["today","overdue","nextActions","openTotal","completedTotal"],
      "properties":{"today":{"type":"integer"},"overdue":{"type":"integer"},
        "nextActions":{"type":"integer"},"openTotal":{"type":"integer"},
        "completedTotal":{"type":"integer"}}},
    "stuckProjects":{"type":"array","items":{"type":"object",
      "required":["listId","name","reason","openCount"],
      "properties":{"listId":{"type":"string"},"name":{"type":"string"},
        "reason":{"type":"string"},"openCount":{"type":"integer"}}}},
    "workByList":{"type":"array","items":{"type":"object",
      "required":["listId","name","total","completed"],
      "properties":{"listId":{"type":"string"},"name":{"type":"string"},
        "total":{"type":"integer"},"completed":{"type":"integer"}}}},
    "completionTrend":{"type":"array","minItems":14,"maxItems":14,"items":{"type":"object",
      "required":["date","completed"],
      "properties":{"date":{"type":"string","pattern":"^\\d{4}-\\d{2}-\\d{2}$"},
        "completed":{"type":"integer"}}}}}})";

constexpr std::string_view kDayPlacement = R"({"type":"object",
  "required":["taskId","title","start","whenLabel","durationMinutes","committed","reasons"],
  "properties":{"taskId":{"type":"string"},"title":{"type":"string"},
    "start":{"type":"string","format":"date-time"},"whenLabel":{"type":"string"},
    "durationMinutes":{"type":"integer"},"committed":{"type":"boolean"},
    "reasons":{"type":"array","items":{"type":"string"}}}})";

// "handoff" is required yet may be null, while "note" may be missing but is never null, matching
// what write_plan_my_day does. Placements point to DayPlacement, which has to be registered under
// that exact name.
constexpr std::string_view kPlanMyDay = R"({"type":"object",
  "required":["handoff","candidates","plan"],
  "properties":{"handoff":{"type":["string","null"]},
    "candidates":{"type":"object","required":["overdue","today","nextActions"],
      "properties":{"overdue":TASKS,"today":TASKS,"nextActions":TASKS}},
    "plan":{"type":"object",
      "required":["placements","placedCount","committedCount","freeMinutes"],
      "properties":{
        "placements":{"type":"array","items":{"$ref":"#/components/schemas/DayPlacement"}},
        "placedCount":{"type":"integer"},"committedCount":{"type":"integer"},
        "freeMinutes":{"type":"integer"},"note":{"type":"string"}}}}})";

constexpr std::string_view kShutdownReview = R"({"type":"object",
  "required":["date","counts","completed","slipped","journalPrompt"],
  "properties":{"date":{"type":"string","pattern":"^\\d{4}-\\d{2}-\\d{2}$"},
    "counts":{"type":"object","required":["completed","slipped"],
      "properties":{"completed":{"type":"integer"},"slipped":{"type":"integer"}}},
    "completed":TASKS,"slipped":TASKS,"journalPrompt":{"type":"string"}}})";

// Both "tag" and "listName" are required and nullable, because the writer fills one and sends null
// for the other.
constexpr std::string_view kOrganizeSuggestion = R"({"type":"object",
  "required":["id","kind","title","rationale","tag","listName","taskIds","tasks"],
  "properties":{"id":{"type":"string"},"kind":{"enum":["tag","group"]},
    "title":{"type":"string"},"rationale":{"type":"string"},
    "tag":{"type":["string","null"]},"listName":{"type":["string","null"]},
    "taskIds":{"type":"array","items":{"type":"string"}},
    "tasks":{"type":"array","items":{"type":"object","required":["id","title","listName"],
      "properties":{"id":{"type":"string"},"title":{"type":"string"},
        "listName":{"type":["string","null"]}}}}}})";

constexpr std::string_view kOrganizeSuggestions = R"({"type":"object","required":["suggestions"],
  "properties":{"suggestions":{"type":"array",
    "items":{"$ref":"#/components/schemas/OrganizeSuggestion"}}}})";

constexpr std::string_view kOrganizeApplied = R"({"type":"object","required":["applied"],
  "properties":{"applied":{"type":"integer"},"listId":{"type":"string"}}})";

// The schema text with every TASKS placeholder written out.
nlohmann::json schema(std::string_view text) {
  std::string out(text);
  // Each search resumes where the last replacement began. That ends, because the inserted text
  // contains "Task" but not "TASKS", and the search is case-sensitive. For example, "today":TASKS
  // becomes "today":{"type":"array",...}. The 5 is the length of the word, and the word is
  // replaced wherever it stands, even inside a quoted string.
  for (auto at = out.find("TASKS"); at != std::string::npos; at = out.find("TASKS", at)) {
    out.replace(at, 5, kTaskArray);
  }
  // Malformed schema text throws here, when the schemas are being added, and not when a record is
  // written.
  return nlohmann::json::parse(out);
}

}  // namespace

// Each name is the key that "#/components/schemas/..." references look up, so renaming one breaks
// the schemas that point to it. An entry already present under the same name is replaced.
void add_planning_schemas(nlohmann::json& schemas) {
  schemas["Dashboard"] = schema(kDashboard);
  schemas["DayPlacement"] = schema(kDayPlacement);
  schemas["PlanMyDay"] = schema(kPlanMyDay);
  schemas["ShutdownReview"] = schema(kShutdownReview);
  schemas["OrganizeSuggestion"] = schema(kOrganizeSuggestion);
  schemas["OrganizeSuggestions"] = schema(kOrganizeSuggestions);
  schemas["OrganizeApplied"] = schema(kOrganizeApplied);
}

}  // namespace tuvo::records
