/*
 * Stores task rows together with the records derived from them. Both insert_task_row and
 * save_task_row write the row, refresh the description's links when needed and add history
 * entries. For a save, the history comes from comparing snapshots of the old and new row, so the
 * caller must keep an unmodified copy from before its changes.
 */
#include "commands/task_writes.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/notes/note_text.hpp"
#include "store/task_details.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

namespace {

// More wikilinks than this in one description are not followed.
constexpr std::size_t kMaxLinks = 200;

std::optional<std::string> flag_text(bool value) {
  return value ? std::optional<std::string>("true") : std::optional<std::string>("false");
}

std::optional<std::string> number_text(std::optional<long long> value) {
  if (!value) return std::nullopt;
  return std::to_string(*value);
}

// An empty label list is none, as is no list.
std::optional<std::string> tags_text(const std::string& json) {
  if (json.empty() || json == "[]") return std::nullopt;
  return json;
}

// Replaces the task's whole set of links with those in its current description. A link whose
// target isn't among the user's existing tasks is still stored, with its label and no target id.
void write_links(const Actor& actor, soci::session& sql, const store::TaskRow& row) {
  auto links = domain::notes::wikilinks_in(row.description);
  // The cap is applied before the lookup, which bounds both the query and the number of rows
  // written.
  if (links.size() > kMaxLinks) links.resize(kMaxLinks);
  std::vector<std::string> targets;
  for (const auto& link : links) {
    if (!link.target.empty()) targets.push_back(link.target);
  }
  const auto known = store::existing_task_ids(sql, actor.user_id, targets);
  std::vector<store::TaskLinkRow> rows;
  rows.reserve(links.size());
  for (const auto& link : links) {
    const bool resolves = std::find(known.begin(), known.end(), link.target) != known.end();
    rows.push_back({link.label, resolves ? std::optional(link.target) : std::nullopt});
  }
  store::replace_task_links(sql, actor.user_id, row.id, rows);
}

// A missing old or new value becomes an explicit JSON null, so both keys are present in every
// change.
nlohmann::json changes_json(const std::vector<domain::FieldChange>& changes) {
  auto out = nlohmann::json::array();
  for (const auto& c : changes) {
    out.push_back({{"field", c.field},
                   {"from", c.from ? nlohmann::json(*c.from) : nlohmann::json(nullptr)},
                   {"to", c.to ? nlohmann::json(*c.to) : nlohmann::json(nullptr)}});
  }
  return out;
}

}  // namespace

// Turns the row into comparable optional texts. An empty description, priority 0 and an empty tag
// list all count as no value, so setting priority 2 on a fresh task reads as a change from nothing
// to "2". Completion and due date are kept outside the field list.
domain::TaskSnapshot snapshot_of(const store::TaskRow& row) {
  domain::TaskSnapshot s;
  s.completed = row.completed_at.has_value();
  s.dueAt = row.due_at;
  s.fields = {
      {"title", row.title},
      {"description", row.description.empty() ? std::nullopt : std::optional(row.description)},
      {"statusId", row.status_id},
      {"priority", row.priority == 0 ? std::nullopt : std::optional(std::to_string(row.priority))},
      {"effort", number_text(row.effort)},
      {"type", row.task_type},
      {"bestTime", row.best_time},
      {"startAt", row.start_at},
      {"hideUntil", row.hide_until},
      {"remindAt", row.remind_at},
      {"recurrence", row.recurrence},
      {"contextTags", tags_text(row.context_tags)},
      {"isNextAction", flag_text(row.is_next_action)},
      {"listId", row.list_id},
      {"parentTaskId", row.parent_task_id},
      {"assigneeId", row.assignee_id},
  };
  return s;
}

void record_task_activity(const Actor& actor, soci::session& sql, const std::string& task_id,
                          const std::vector<domain::ActivityEntry>& entries,
                          const WriteClock& clock) {
  if (entries.empty()) return;
  // The ordinal is read once and counted up in memory. Entries of one call share the same
  // created_at, so the ordinal is what preserves their order.
  long long ordinal = store::next_activity_ordinal(sql, task_id);
  for (const auto& entry : entries) {
    store::ActivityRow row;
    row.id = new_uuid();
    row.task_id = task_id;
    row.owner_id = actor.user_id;
    row.actor_id = actor.user_id;
    row.source = actor.source;
    row.kind = entry.kind;
    row.detail = entry.detail;
    row.changes = changes_json(entry.changes).dump();
    row.ordinal = ordinal++;
    row.created_at = clock.text;
    store::insert_activity(sql, row);
  }
}

void insert_task_row(const Actor& actor, soci::session& sql, const store::TaskRow& row,
                     const WriteClock& clock) {
  store::insert_task(sql, row);
  // A new task has no earlier links, so an empty description leaves nothing to write.
  if (!row.description.empty()) write_links(actor, sql, row);
  record_task_activity(actor, sql, row.id, {domain::createdEntry()}, clock);
}

void save_task_row(const Actor& actor, soci::session& sql, const store::TaskRow& before,
                   const store::TaskRow& row, const WriteClock& clock) {
  store::update_task(sql, row);
  // Compares rather than testing for empty text, because clearing a description must also remove
  // its old links.
  if (row.description != before.description) write_links(actor, sql, row);
  // When the task moves to a list it already belonged to as an additional one, that membership is
  // dropped, since the list is now its home.
  if (row.list_id && row.list_id != before.list_id) {
    store::delete_membership(sql, row.id, *row.list_id);
  }
  record_task_activity(actor, sql, row.id,
                       domain::describeTaskChange(snapshot_of(before), snapshot_of(row)), clock);
}

}  // namespace tuvo::commands
