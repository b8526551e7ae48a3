/*
 * Sits between a tool's JSON arguments, the stored rows and the answers a tool gives. Arguments
 * are read leniently: a missing or wrongly typed value becomes nothing instead of an error, so
 * callers decide what is required. Tasks turn into a card or into JSON, both taking list names
 * from a map made beforehand, so one read of the lists serves many tasks. The database reads run
 * under the actor's user id.
 */
#include "assistant/tool_support.hpp"

#include <algorithm>

#include "domain/quick_add.hpp"
#include "reads/owned.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

std::optional<std::string> text_arg(const nlohmann::json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Items that aren't strings are skipped, so the result can be shorter than the array.
std::vector<std::string> texts_arg(const nlohmann::json& args, const char* key) {
  std::vector<std::string> out;
  const auto it = args.find(key);
  if (it == args.end() || !it->is_array()) return out;
  for (const auto& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

std::string in_quotes(const std::string& title) { return "\"" + title + "\""; }

ListNames list_names(const std::vector<store::ListRow>& lists) {
  ListNames out;
  for (const auto& l : lists) out[l.id] = l.name;
  return out;
}

std::optional<std::string> inbox_id(const std::vector<store::ListRow>& lists) {
  std::vector<const store::ListRow*> top;
  for (const auto& l : lists)
    if (!l.parent_id && !l.archived) top.push_back(&l);
  // Stable, so lists with equal positions keep the order they came in and the choice doesn't vary
  // between calls.
  std::stable_sort(top.begin(), top.end(),
                   [](const auto* a, const auto* b) { return a->position < b->position; });
  for (const auto* l : top) {
    // " INBOX " matches too, as the name is trimmed and lowered first.
    if (l->is_folder || to_lower_ascii(trim(l->name)) != "inbox") continue;
    // Archived children count here as well; the search then goes on to the next list of that name.
    const bool has_children = std::any_of(
        lists.begin(), lists.end(), [&](const store::ListRow& c) { return c.parent_id == l->id; });
    if (!has_children) return l->id;
  }
  return std::nullopt;
}

TaskCard task_card(const store::TaskRead& read, const ListNames& names) {
  const auto& t = read.task;
  TaskCard card{t.id, t.title, t.due_at, std::nullopt, t.completed_at.has_value()};
  if (t.list_id) {
    if (const auto it = names.find(*t.list_id); it != names.end()) card.list_name = it->second;
  }
  return card;
}

// Fields that are unset are left out rather than sent as null, and so are priority 0, a false
// next-action flag and a zero subtask count.
nlohmann::json task_json(const store::TaskRead& read, const ListNames& names,
                         const ToolContext& ctx) {
  const auto& t = read.task;
  nlohmann::json out{{"id", t.id}, {"title", t.title}, {"completed", t.completed_at.has_value()}};
  if (t.due_at) {
    out["dueAt"] = *t.due_at;
    // The raw dueAt is kept even when it can't be parsed; only the friendly label is then missing.
    if (const auto due = domain::parseInstant(*t.due_at))
      out["due"] = domain::friendlyDueLabel(*due, ctx.zone, ctx.now);
  }
  if (t.list_id) {
    out["listId"] = *t.list_id;
    if (const auto it = names.find(*t.list_id); it != names.end()) out["listName"] = it->second;
  }
  if (t.parent_task_id) out["parentTaskId"] = *t.parent_task_id;
  if (t.priority > 0) out["priority"] = t.priority;
  if (t.effort) out["effort"] = *t.effort;
  if (t.status_id) out["statusId"] = *t.status_id;
  if (t.is_next_action) out["isNextAction"] = true;
  // Parsing with exceptions off gives a discarded value for broken text, which is no array, so bad
  // labels are dropped and the task still gets through.
  const auto labels = nlohmann::json::parse(t.context_tags, nullptr, false);
  if (labels.is_array() && !labels.empty()) out["labels"] = labels;
  if (read.subtask_count > 0) out["subtaskCount"] = read.subtask_count;
  return out;
}

std::optional<std::string> normalise_due(const std::string& text, const domain::Zone& zone) {
  using namespace std::chrono;
  // A text that carries its own offset is settled here, and the person's zone plays no part.
  if (const auto instant = domain::parseInstant(text)) return domain::formatInstant(*instant);
  // A local date and time, or a date: read it as if it were UTC, then move it into the zone.
  const bool date_only = text.size() == 10;
  // Ten characters is the length of "2026-07-16", which becomes 23:59 that day. In a zone at
  // UTC+02:00 that ends up as 21:59 UTC, and "2026-07-16T09:00" as 07:00 UTC.
  const auto as_utc = domain::parseInstant(date_only ? text + "T23:59:00Z" : text + "Z");
  if (!as_utc) return std::nullopt;
  // Only the clock reading is carried over: the count since the epoch is relabelled as local time,
  // and toInstant then applies the zone's offset.
  const domain::LocalTime local{as_utc->time_since_epoch()};
  return domain::formatInstant(zone.toInstant(local));
}

std::vector<store::ListRow> lists_of(const ToolContext& ctx) {
  return ctx.actor.db.read(
      [&](soci::session& sql) { return store::lists_of_owner(sql, ctx.actor.user_id); });
}

store::TaskRead task_of(const ToolContext& ctx, const std::string& id) {
  return ctx.actor.db.read(
      [&](soci::session& sql) { return reads::owned_task(sql, ctx.actor.user_id, id); });
}

}  // namespace tuvo::assistant
