/*
 * Turns the rows of lists, statuses and tasks into one JSON document, and turns such a document
 * back into an import plan. Writing puts the lists in tree order first, because the rank a list
 * gets there decides where its statuses and tasks fall. Reading goes through small field readers
 * that answer a checked value or a default, or throw ImportRejected by way of reject. Once lists,
 * statuses and tasks have all been read, check_and_order receives the whole plan, since an entry
 * may refer to one that stands later or in another array.
 */
#include "records/workspace_document.hpp"

#include <algorithm>
#include <map>

#include "domain/instant.hpp"
#include "http/api_error.hpp"
#include "records/descriptions.hpp"
#include "records/list_tree.hpp"
#include "records/record_json.hpp"
#include "records/task_input.hpp"
#include "util/bounded_json.hpp"
#include "util/text.hpp"

namespace tuvo::records {

namespace {

using domain::imports::ImportRejected;

// The limits for names and outcome are compared with utf8_length and so count characters, while
// kMaxId is compared with size() and counts bytes. kMaxStatusName also serves as the byte limit of
// a status's canonicalKey. The message about outcome spells out 2000 itself, so it has to change
// together with kMaxOutcome.
constexpr std::size_t kMaxListName = 200;
constexpr std::size_t kMaxStatusName = 100;
constexpr std::size_t kMaxOutcome = 2000;
constexpr std::size_t kMaxId = 200;

// These two overloads let depth_first work on both row types: a ListRow holds its id directly, a
// TaskRead holds it in the nested task.
const std::string& key_of(const store::ListRow& row) { return row.id; }
const std::string& key_of(const store::TaskRead& row) { return row.task.id; }

// Siblings in display order: position, then creation, then id.
template <class Row>
bool before(const Row& a, const Row& b) {
  // With id as the last key, the result does not depend on the order in which the rows arrived.
  // Two lists "a" and "b" at position 1, created at the same instant, come out as a, b.
  if (a.position != b.position) return a.position < b.position;
  if (a.created_at != b.created_at) return a.created_at < b.created_at;
  return a.id < b.id;
}
// Being no template, this overload is preferred for TaskRead; it hands the nested tasks to the
// template above, which finds the compared fields there.
bool before(const store::TaskRead& a, const store::TaskRead& b) { return before(a.task, b.task); }

// Depth-first order of a forest of rows with `parent` (a member pointer to the parent id).
template <class Row, class ParentOf>
std::vector<const Row*> depth_first(const std::vector<Row>& rows, ParentOf parent_of) {
  // Groups the rows under their parent's id, sorts each group, then walks the forest with an
  // explicit stack, so a deep tree does not use up the call stack. The answer holds pointers into
  // rows, which must therefore outlive it and must not be resized or reordered meanwhile.
  std::map<std::string, std::vector<const Row*>> children;
  std::map<std::string, bool> present;
  for (const auto& row : rows) present[key_of(row)] = true;
  std::vector<const Row*> roots;
  for (const auto& row : rows) {
    const auto parent = parent_of(row);
    // A row whose parent is not among the rows becomes a root, so it is still written although its
    // parent is missing. The map of present ids has to be complete before this loop, as a child
    // may stand before its parent.
    if (parent && present.count(*parent)) {
      children[*parent].push_back(&row);
    } else {
      roots.push_back(&row);
    }
  }
  const auto by_order = [](const Row* a, const Row* b) { return before(*a, *b); };
  std::sort(roots.begin(), roots.end(), by_order);
  for (auto& [_, group] : children) std::sort(group.begin(), group.end(), by_order);
  std::vector<const Row*> out;
  out.reserve(rows.size());
  // The back of the stack is taken first, so roots and children are pushed in reverse. With roots
  // A and B, and a1 and a2 under A, the stack starts as B, A; taking A pushes a2, then a1, and the
  // result is A, a1, a2, B.
  std::vector<const Row*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const Row* row = stack.back();
    stack.pop_back();
    out.push_back(row);
    const auto it = children.find(key_of(*row));
    if (it == children.end()) continue;
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) stack.push_back(*c);
  }
  return out;
}

// An empty optional becomes an explicit JSON null, so the key stays in the entry instead of
// vanishing.
nlohmann::json optional_text(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json list_entry(const store::ListRow& list) {
  nlohmann::json view = nullptr;
  if (list.default_view) {
    // The view is stored as JSON text and parsed here, so that it lands in the document as nested
    // JSON and not as an escaped string. Text that yields no value leaves the view null and does
    // not stop the export.
    auto parsed = parse_bounded_json(*list.default_view);
    if (parsed.value) view = std::move(*parsed.value);
  }
  return {{"id", list.id},
          {"name", list.name},
          {"parentListId", optional_text(list.parent_id)},
          {"isFolder", list.is_folder},
          {"position", list.position},
          {"isArchived", list.archived},
          {"color", optional_text(list.color)},
          {"icon", optional_text(list.icon)},
          {"isProject", list.is_project},
          {"projectStatus", list.project_status},
          {"outcome", list.outcome},
          {"moveCompletedToStatus", list.move_completed_to_status},
          {"notifyTaskAdded", list.notify_task_added},
          {"notifyTaskCompleted", list.notify_task_completed},
          {"defaultView", std::move(view)},
          {"createdAt", list.created_at},
          {"updatedAt", list.updated_at}};
}

nlohmann::json status_entry(const store::StatusRow& status) {
  return {{"id", status.id},
          {"name", status.name},
          {"listId", optional_text(status.list_id)},
          {"position", status.position},
          {"color", optional_text(status.color)},
          {"isCompleted", status.is_completed},
          {"canonicalKey", optional_text(status.canonical_key)},
          {"createdAt", status.created_at},
          {"updatedAt", status.updated_at}};
}

nlohmann::json task_entry(const store::TaskRead& task) {
  // The fields come from task_description, so a field added there also appears in the export
  // unless it is erased here like the two counts.
  nlohmann::json out = to_json(task_description(), task);
  out.erase("subtaskCount");
  out.erase("attachmentCount");
  return out;
}

// --- Reading ------------------------------------------------------------------------------------

[[noreturn]] void reject(const std::string& what, std::size_t index, const std::string& message) {
  // The index counts from zero and the message from one: index 0 among the lists reads "The file's
  // list 1: ...". Since this function never returns, the readers can end in a call to it without a
  // return statement.
  throw ImportRejected("The file's " + what + " " + std::to_string(index + 1) + ": " + message);
}

// The pointer leads into object and holds only while that stays alive and unchanged. A null
// pointer means the key is absent; a key whose value is JSON null gives a valid pointer, so
// readers that treat both alike test for both.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string entry_id(const nlohmann::json& entry, const std::string& what, std::size_t index) {
  const auto* v = member(entry, "id");
  // An id is a string of 1 to 200 bytes or a whole number, which becomes its decimal text, 42
  // turning into "42". The function reference converts numbers the same way, so a list with id 42
  // matches a parentListId given as 42 or as "42".
  if (v && v->is_string() && !v->get_ref<const std::string&>().empty() &&
      v->get_ref<const std::string&>().size() <= kMaxId) {
    return v->get<std::string>();
  }
  if (v && v->is_number_integer()) return std::to_string(v->get<long long>());
  reject(what, index, "it needs an \"id\".");
}

std::optional<std::string> reference(const nlohmann::json& entry, std::string_view key,
                                     const std::string& what, std::size_t index) {
  const auto* v = member(entry, key);
  // Absent, null and the empty string all mean that the entry refers to nothing. Whether a given
  // id exists is not tested here, because the entry it names may not have been read yet.
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) {
    if (v->get_ref<const std::string&>().empty()) return std::nullopt;
    return v->get<std::string>();
  }
  if (v->is_number_integer()) return std::to_string(v->get<long long>());
  reject(what, index, "\"" + std::string(key) + "\" must be an id or null.");
}

std::optional<std::string> instant(const nlohmann::json& entry, std::string_view key,
                                   const std::string& what, std::size_t index) {
  const auto* v = member(entry, key);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) {
    // If normaliseInstant gives nothing, control falls through to the same rejection as for a
    // value that is not a string.
    if (auto wire = domain::normaliseInstant(v->get_ref<const std::string&>())) return wire;
  }
  reject(what, index, "\"" + std::string(key) + "\" must be an ISO 8601 date-time.");
}

// The fallback covers an absent key and null only; 1 or "true" is rejected and not converted.
bool boolean(const nlohmann::json& entry, std::string_view key, bool fallback,
             const std::string& what, std::size_t index) {
  const auto* v = member(entry, key);
  if (!v || v->is_null()) return fallback;
  if (!v->is_boolean()) reject(what, index, "\"" + std::string(key) + "\" must be true or false.");
  return v->get<bool>();
}

double position(const nlohmann::json& entry, const std::string& what, std::size_t index,
                double fallback) {
  const auto* v = member(entry, "position");
  if (!v || v->is_null()) return fallback;
  // Infinity and NaN are refused because the position is a sort key: NaN is neither less than nor
  // equal to another number, so sorting by it would have no consistent order.
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    reject(what, index, "\"position\" must be a number.");
  }
  return v->get<double>();
}

std::optional<std::string> colour(const nlohmann::json& entry, const std::string& what,
                                  std::size_t index) {
  const auto* v = member(entry, "color");
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string() || !api::is_hex_colour(v->get_ref<const std::string&>())) {
    reject(what, index, "\"color\" must be \"#\" and six hexadecimal digits, or null.");
  }
  return v->get<std::string>();
}

std::string name(const nlohmann::json& entry, std::size_t max, const std::string& what,
                 std::size_t index) {
  const auto* v = member(entry, "name");
  if (!v || !v->is_string()) reject(what, index, "it needs a \"name\".");
  // Trimming comes first, so a name made only of spaces counts as missing and outer spaces do not
  // count towards max.
  std::string text{trim(v->get_ref<const std::string&>())};
  if (text.empty()) reject(what, index, "it needs a \"name\".");
  if (utf8_length(text) > max) {
    reject(what, index, "\"name\" must be at most " + std::to_string(max) + " characters.");
  }
  return text;
}

// The fields are read in a fixed order and the first bad one throws, so an entry with several
// faults reports just the earliest. Keys that are not asked for here are ignored.
domain::imports::ListPlan read_list(const nlohmann::json& entry, std::size_t index) {
  const std::string what = "list";
  if (!entry.is_object()) reject(what, index, "it must be an object.");
  domain::imports::ListPlan list;
  list.key = entry_id(entry, what, index);
  list.name = name(entry, kMaxListName, what, index);
  list.parent_key = reference(entry, "parentListId", what, index);
  list.is_folder = boolean(entry, "isFolder", false, what, index);
  // An entry without a position gets its place in the array, so lists that all lack one keep the
  // order of the file: the third gets 2.0.
  list.position = position(entry, what, index, static_cast<double>(index));
  list.archived = boolean(entry, "isArchived", false, what, index);
  list.color = colour(entry, what, index);
  if (const auto* v = member(entry, "icon"); v && !v->is_null()) {
    // This limit counts the bytes of the untrimmed text. An icon of nothing but spaces passes and
    // leaves list.icon unset.
    if (!v->is_string() || v->get_ref<const std::string&>().size() > 200) {
      reject(what, index, "\"icon\" must be a short string or null.");
    }
    if (!trim(v->get_ref<const std::string&>()).empty()) {
      list.icon = std::string(trim(v->get_ref<const std::string&>()));
    }
  }
  list.is_project = boolean(entry, "isProject", false, what, index);
  // An absent or null projectStatus keeps the default of ListPlan; a given one must match one of
  // the five words exactly, including case.
  if (const auto* v = member(entry, "projectStatus"); v && !v->is_null()) {
    static constexpr std::string_view kStates[] = {"planning", "active", "on_hold", "someday",
                                                   "done"};
    if (!v->is_string() || std::find(std::begin(kStates), std::end(kStates),
                                     v->get_ref<const std::string&>()) == std::end(kStates)) {
      reject(what, index,
             "\"projectStatus\" must be \"planning\", \"active\", \"on_hold\", \"someday\" or "
             "\"done\".");
    }
    list.project_status = v->get<std::string>();
  }
  if (const auto* v = member(entry, "outcome"); v && !v->is_null()) {
    if (!v->is_string() || utf8_length(v->get_ref<const std::string&>()) > kMaxOutcome) {
      reject(what, index, "\"outcome\" must be text of at most 2000 characters.");
    }
    list.outcome = v->get<std::string>();
  }
  list.move_completed_to_status = boolean(entry, "moveCompletedToStatus", false, what, index);
  // The two notification flags are on when the file does not mention them, while the other flags
  // of a list are off.
  list.notify_task_added = boolean(entry, "notifyTaskAdded", true, what, index);
  list.notify_task_completed = boolean(entry, "notifyTaskCompleted", true, what, index);
  if (const auto* v = member(entry, "defaultView"); v && !v->is_null()) {
    if (!v->is_object()) reject(what, index, "\"defaultView\" must be an object or null.");
    // The plan carries the view as JSON text, the form that list_entry parses when exporting. Only
    // the outer type is checked; what the object contains is passed on as it is.
    list.default_view = v->dump();
  }
  list.created_at = instant(entry, "createdAt", what, index);
  list.updated_at = instant(entry, "updatedAt", what, index);
  return list;
}

domain::imports::StatusPlan read_status(const nlohmann::json& entry, std::size_t index) {
  const std::string what = "status";
  if (!entry.is_object()) reject(what, index, "it must be an object.");
  domain::imports::StatusPlan status;
  status.key = entry_id(entry, what, index);
  status.name = name(entry, kMaxStatusName, what, index);
  // A status may belong to no list. On export such statuses get rank 0 and so stand before those
  // of the lists.
  status.list_key = reference(entry, "listId", what, index);
  status.position = position(entry, what, index, static_cast<double>(index));
  status.color = colour(entry, what, index);
  status.is_completed = boolean(entry, "isCompleted", false, what, index);
  if (const auto* v = member(entry, "canonicalKey"); v && !v->is_null()) {
    if (!v->is_string() || v->get_ref<const std::string&>().size() > kMaxStatusName) {
      reject(what, index, "\"canonicalKey\" must be a short string or null.");
    }
    if (!trim(v->get_ref<const std::string&>()).empty()) {
      status.canonical_key = std::string(trim(v->get_ref<const std::string&>()));
    }
  }
  status.created_at = instant(entry, "createdAt", what, index);
  status.updated_at = instant(entry, "updatedAt", what, index);
  return status;
}

template <class T>
T value_of(const std::optional<std::optional<T>>& field) {
  return field && *field ? **field : T{};
}

domain::imports::TaskPlan read_task(const nlohmann::json& entry, std::size_t index) {
  const std::string what = "task";
  if (!entry.is_object()) reject(what, index, "it must be an object.");
  domain::imports::TaskPlan task;
  task.key = entry_id(entry, what, index);
  api::TaskFields fields;
  try {
    // The ordinary task fields go through the shared reader of the api namespace. Its ApiError is
    // turned into ImportRejected, so that callers meet one exception type and the message names
    // the task's place in the file.
    fields = api::read_task_fields(entry);
  } catch (const http::ApiError& error) {
    reject(what, index, error.what());
  }
  // The title is optional in TaskFields, so its absence has to be caught here, before the
  // dereference that follows.
  if (!fields.title) reject(what, index, "it needs a \"title\".");
  task.title = *fields.title;
  task.description = fields.description.value_or("");
  // These three ids are taken from the raw entry through reference, so that numeric ids become
  // text in the same way as the keys they have to match.
  task.list_key = reference(entry, "listId", what, index);
  task.parent_key = reference(entry, "parentTaskId", what, index);
  task.status_key = reference(entry, "statusId", what, index);
  task.priority = fields.priority.value_or(0);
  task.position = fields.position.value_or(static_cast<double>(index));
  if (fields.due_at) task.due_at = *fields.due_at;
  if (fields.start_at) task.start_at = *fields.start_at;
  if (fields.completed_at) task.completed_at = *fields.completed_at;
  if (fields.hide_until) task.hide_until = *fields.hide_until;
  if (fields.remind_at) task.remind_at = *fields.remind_at;
  if (fields.context_tags) {
    // Here context_tags is itself the text of a JSON array, so it is parsed once more and its
    // strings become the labels one by one.
    for (const auto& tag : nlohmann::json::parse(*fields.context_tags)) {
      task.labels.push_back(tag.get<std::string>());
    }
  }
  if (fields.effort) task.effort = *fields.effort;
  task.is_next_action = fields.is_next_action.value_or(false);
  // The recurrence is optional twice over: the outer level tells whether the field was given, the
  // inner one whether it has a value. Both must be tested before the two dereferences.
  if (fields.recurrence && *fields.recurrence) task.recurrence = **fields.recurrence;
  if (fields.type) task.type = *fields.type;
  if (fields.best_time) task.best_time = *fields.best_time;
  if (fields.assignee_id) task.assignee_id = *fields.assignee_id;
  task.created_at = instant(entry, "createdAt", what, index);
  task.updated_at = instant(entry, "updatedAt", what, index);
  return task;
}

// The answer is a reference, so the empty array that stands for an absent or null key has to be
// static; a local one would be gone before the caller could walk it.
const nlohmann::json& entries(const nlohmann::json& document, std::string_view key) {
  static const nlohmann::json kNone = nlohmann::json::array();
  const auto* v = member(document, key);
  if (!v || v->is_null()) return kNone;
  if (!v->is_array())
    throw ImportRejected("The file's \"" + std::string(key) + "\" must be a list.");
  return *v;
}

}  // namespace

// The vectors are taken by value because statuses is sorted in place. The orders computed for
// lists and tasks are pointers into these copies, so neither vector may change before its entries
// are written.
nlohmann::json workspace_document(std::vector<store::ListRow> lists,
                                  std::vector<store::StatusRow> statuses,
                                  std::vector<store::TaskRead> tasks,
                                  const std::string& exported_at) {
  const auto list_order = depth_first(lists, [](const store::ListRow& l) { return l.parent_id; });
  std::map<std::string, std::size_t> list_rank;
  nlohmann::json list_entries = nlohmann::json::array();
  for (const auto* list : list_order) {
    // The right side is evaluated before the new key is inserted, so the ranks run 0, 1, 2 and so
    // on in display order.
    list_rank[list->id] = list_rank.size();
    list_entries.push_back(list_entry(*list));
  }
  // Known lists are shifted up by one to leave 0 for "no list", and a list id that is not among
  // the lists sorts last. With three lists, no list gives 0, the lists give 1 to 3 and an unknown
  // id gives 4. The map must be complete before the first call, as its size is part of the answer.
  const auto rank_of = [&](const std::optional<std::string>& list_id) {
    if (!list_id) return std::size_t{0};
    const auto it = list_rank.find(*list_id);
    return it == list_rank.end() ? list_rank.size() + 1 : it->second + 1;
  };
  std::stable_sort(statuses.begin(), statuses.end(),
                   [&](const store::StatusRow& a, const store::StatusRow& b) {
                     const auto ra = rank_of(a.list_id), rb = rank_of(b.list_id);
                     if (ra != rb) return ra < rb;
                     return before(a, b);
                   });
  nlohmann::json status_entries = nlohmann::json::array();
  for (const auto& status : statuses) status_entries.push_back(status_entry(status));

  // Tasks: by list (tasks of no list first), each list's tasks as trees.
  const auto task_order =
      depth_first(tasks, [](const store::TaskRead& t) { return t.task.parent_task_id; });
  std::map<std::string, std::size_t> tree_rank;
  std::vector<std::pair<std::size_t, const store::TaskRead*>> grouped;
  grouped.reserve(task_order.size());
  for (const auto* t : task_order) {
    // A subtask takes the rank of its parent, even if its own list differs, so that a tree is not
    // torn apart. The depth-first order puts a parent before its children, so the parent's rank is
    // already known; a task whose parent is missing falls back to its own list.
    const auto parent =
        t->task.parent_task_id ? tree_rank.find(*t->task.parent_task_id) : tree_rank.end();
    const std::size_t rank = parent != tree_rank.end() ? parent->second : rank_of(t->task.list_id);
    tree_rank[t->task.id] = rank;
    grouped.emplace_back(rank, t);
  }
  // The sort must be stable: it compares the rank alone, and the depth-first order within a list
  // survives only because equal ranks keep their sequence.
  std::stable_sort(grouped.begin(), grouped.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  nlohmann::json task_entries = nlohmann::json::array();
  for (const auto& [_, t] : grouped) task_entries.push_back(task_entry(*t));

  return {{"format", kWorkspaceFormat},
          {"version", 1},
          {"exportedAt", exported_at},
          {"lists", std::move(list_entries)},
          {"statuses", std::move(status_entries)},
          {"tasks", std::move(task_entries)}};
}

domain::imports::ImportPlan read_workspace_document(const nlohmann::json& input) {
  const nlohmann::json* document = &input;
  if (!document->is_object()) throw ImportRejected("This is not a workspace export.");
  // A document with no textual format is not refused at this point; it still has to pass the test
  // for "lists" or "tasks" below.
  if (const auto* format = member(*document, "format"); format && format->is_string()) {
    const auto& name = format->get_ref<const std::string&>();
    if (name == kAccountFormat) {
      // From here on document points at the nested object inside input, so the checks and readers
      // below work the same for both kinds of export.
      document = member(*document, "workspace");
      if (!document || !document->is_object()) {
        throw ImportRejected("This account export holds no workspace.");
      }
    } else if (name != kWorkspaceFormat) {
      throw ImportRejected("This is not a workspace export (it is \"" + name + "\").");
    }
  }
  // One of the two keys is enough, and it may hold null, which entries treats as an empty array. A
  // document with statuses alone is refused.
  if (!member(*document, "lists") && !member(*document, "tasks")) {
    throw ImportRejected("This is not a workspace export: it has no \"lists\" or \"tasks\".");
  }
  domain::imports::ImportPlan plan;
  const auto& lists = entries(*document, "lists");
  const auto& statuses = entries(*document, "statuses");
  const auto& tasks = entries(*document, "tasks");
  plan.lists.reserve(lists.size());
  plan.statuses.reserve(statuses.size());
  plan.tasks.reserve(tasks.size());
  for (std::size_t i = 0; i < lists.size(); ++i) plan.lists.push_back(read_list(lists[i], i));
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    plan.statuses.push_back(read_status(statuses[i], i));
  }
  for (std::size_t i = 0; i < tasks.size(); ++i) plan.tasks.push_back(read_task(tasks[i], i));
  // This has to come after the three loops, when every key that an entry could refer to is in the
  // plan. It works on plan in place, just before the plan is returned.
  domain::imports::check_and_order(plan, api::kMaxListDepth);
  return plan;
}

}  // namespace tuvo::records
