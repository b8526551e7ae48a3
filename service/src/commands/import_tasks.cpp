/*
 * Writes an import plan into the user's account. The plan is checked and ordered first and the
 * default columns are seeded; then one transaction wipes if asked and inserts lists, columns and
 * tasks in that order. The order matters because rows refer to each other by new ids: list_ids,
 * status_ids and task_ids map the plan's keys to database ids, and an entry must be in its map
 * before a later row looks it up. When merging, new top-level lists are placed after those the
 * account holds.
 */
#include "commands/import_tasks.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "commands/remove_unreferenced_files.hpp"
#include "commands/statuses.hpp"
#include "events/events.hpp"
#include "records/list_tree.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "store/imports.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/tasks.hpp"
#include "store/workspace_seed.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

namespace {

using domain::imports::ImportPlan;

// Counted in bytes: a UTF-8 character takes at most four, so 2000 characters of any script fit.
constexpr std::size_t kMaxTitleBytes = 2000 * 4;
constexpr std::size_t kMaxDescription = 200000;
constexpr std::size_t kMaxLabel = 100;
constexpr std::size_t kMaxLabels = 100;
constexpr std::size_t kMaxListName = 200 * 4;

// Shortens to at most max bytes without splitting a UTF-8 character: it steps back while the first
// byte to be dropped is a continuation byte. With max 4, "abcé" (five bytes) becomes "abc", not
// "abc" plus half a letter.
std::string cut(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

std::string one_line(std::string text, std::size_t max, const char* fallback) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // Trimming comes after the cut, so a space left at the cut edge goes too, and text made only of
  // blanks ends up as the fallback.
  std::string out{trim(cut(std::move(text), max))};
  return out.empty() ? std::string(fallback) : out;
}

// Blank and overlong labels are dropped, not shortened. Repeats are found without regard to ASCII
// case and the first spelling wins: "Home", " home" gives ["Home"]. The limit counts the labels
// kept, not those read.
std::string labels_json(const std::vector<std::string>& labels) {
  nlohmann::json out = nlohmann::json::array();
  std::set<std::string> keys;
  for (const auto& raw : labels) {
    std::string label{trim(raw)};
    if (label.empty() || utf8_length(label) > kMaxLabel) continue;
    if (!keys.insert(to_lower_ascii(label)).second) continue;
    out.push_back(std::move(label));
    if (out.size() == kMaxLabels) break;
  }
  return out.dump();
}

// Ranks of the plan's entries among their siblings by position (ties keep the plan's order).
template <class Item, class GroupOf>
std::unordered_map<std::string, std::size_t> ranks(const std::vector<Item>& items,
                                                   GroupOf group_of) {
  std::map<std::string, std::vector<const Item*>> groups;
  for (const auto& item : items) groups[group_of(item)].push_back(&item);
  std::unordered_map<std::string, std::size_t> out;
  for (auto& [_, group] : groups) {
    std::stable_sort(group.begin(), group.end(),
                     [](const Item* a, const Item* b) { return a->position < b->position; });
    // Ranks are dense and start at 0 in each group: positions 5, 2, 5 give ranks 1, 0, 2.
    for (std::size_t i = 0; i < group.size(); ++i) out[group[i]->key] = i;
  }
  return out;
}

void write_plan(soci::session& sql, const std::string& user, const ImportPlan& plan,
                const TaskImportOptions& options, ImportProgress& progress) {
  const std::string now = now_instant();
  if (options.wipe) {
    store::wipe_workspace(sql, user, !options.replace_global_statuses, now);
  }
  const auto workspace = store::personal_workspace_id(sql, user);
  // Read after the wipe, so that lists it deleted are neither matched nor counted for positions.
  const auto existing = store::lists_of_owner(sql, user);
  double top_base = -1;
  for (const auto& l : existing) {
    if (!l.parent_id) top_base = std::max(top_base, l.position);
  }
  // The first whole position after the existing top-level lists: 0 and 3.5 give 4, and no lists
  // give 0.
  top_base = std::floor(top_base) + 1;

  // Lists: parents come first in the plan.
  std::unordered_map<std::string, std::string> list_ids;
  std::unordered_map<std::string, double> existing_list_base;  // lists that held tasks before
  const auto list_rank = ranks(plan.lists, [](const auto& l) { return l.parent_key.value_or(""); });
  for (const auto& list : plan.lists) {
    const bool inbox =
        list.is_inbox || (options.merge_inbox && !options.wipe && !list.parent_key &&
                          !list.is_folder && iequals(list.name, store::kInboxListName));
    if (inbox) {
      const auto found = std::find_if(existing.begin(), existing.end(), [](const auto& l) {
        return !l.parent_id && !l.is_folder && iequals(l.name, store::kInboxListName);
      });
      if (found != existing.end()) {
        // The plan's inbox becomes an alias for the existing list: no row is inserted, and tasks
        // and child lists that name its key land in the account's own Inbox.
        list_ids[list.key] = found->id;
        const auto max = store::max_sibling_position(sql, user, std::nullopt, found->id);
        // Where imported tasks start in this list: a highest position of 7.5 gives 8, and none
        // gives 0.
        existing_list_base[found->id] = max ? std::floor(*max) + 1 : 0;
        continue;
      }
    }
    store::ListRow row;
    row.id = new_uuid();
    row.owner_id = user;
    row.workspace_id = workspace;
    // at() throws if the parent has no id yet, so this relies on the order set by check_and_order.
    if (list.parent_key) row.parent_id = list_ids.at(*list.parent_key);
    row.name = one_line(list.is_inbox ? std::string(store::kInboxListName) : list.name,
                        kMaxListName, "Untitled list");
    row.is_folder = list.is_folder;
    row.archived = list.archived;
    // Only merged top-level lists are shifted; nested ones sit under a parent from the same plan
    // and keep their positions. With a base of 4, the list ranked 1 goes to 5. A merged inbox
    // still uses up its rank, which leaves a harmless gap.
    row.position = !list.parent_key && !options.wipe
                       ? top_base + static_cast<double>(list_rank.at(list.key))
                       : list.position;
    row.color = list.color;
    row.icon = list.icon;
    row.is_project = list.is_project;
    row.project_status = list.project_status;
    row.outcome = list.outcome;
    row.move_completed_to_status = list.move_completed_to_status;
    row.notify_task_added = list.notify_task_added;
    row.notify_task_completed = list.notify_task_completed;
    row.default_view = list.default_view;
    row.created_at = list.created_at.value_or(now);
    row.updated_at = list.updated_at.value_or(row.created_at);
    store::insert_list(sql, row);
    list_ids[list.key] = row.id;
  }

  // An account keeps an Inbox through a fresh start.
  if (options.ensure_inbox && options.wipe &&
      std::none_of(plan.lists.begin(), plan.lists.end(),
                   [](const auto& l) { return l.is_inbox; })) {
    store::ListRow inbox;
    inbox.id = new_uuid();
    inbox.owner_id = user;
    inbox.workspace_id = workspace;
    inbox.name = store::kInboxListName;
    // Sorts ahead of imported lists, whose positions start at 0 or above.
    inbox.position = -1;
    inbox.created_at = inbox.updated_at = now;
    store::insert_list(sql, inbox);
  }

  // Statuses.
  std::unordered_map<std::string, std::string> status_ids;
  // Left empty when global columns are replaced, so nothing is matched or counted below.
  const auto current = options.replace_global_statuses ? std::vector<store::StatusRow>{}
                                                       : store::statuses_of_owner(sql, user);
  double global_base = -1;
  for (const auto& s : current) {
    if (!s.list_id) global_base = std::max(global_base, s.position);
  }
  global_base = std::floor(global_base) + 1;
  for (const auto& status : plan.statuses) {
    if (!status.list_key && !options.replace_global_statuses) {
      const auto same = std::find_if(current.begin(), current.end(), [&](const auto& s) {
        if (s.list_id) return false;
        // When both columns have a canonical key, the keys alone decide, even if the names are
        // equal. Otherwise the trimmed names are compared, ignoring case.
        if (status.canonical_key && s.canonical_key)
          return *s.canonical_key == *status.canonical_key;
        return iequals(trim(s.name), trim(status.name));
      });
      if (same != current.end()) {
        // Tasks of the plan's column go to the existing one, which keeps its own name, colour and
        // position.
        status_ids[status.key] = same->id;
        continue;
      }
    }
    store::StatusRow row;
    row.id = new_uuid();
    row.owner_id = user;
    if (status.list_key) row.list_id = list_ids.at(*status.list_key);
    row.name = one_line(status.name, 400, "Column");
    // Added global columns follow the existing ones in plan order; columns of a list keep the
    // plan's position.
    row.position =
        !status.list_key && !options.replace_global_statuses ? global_base++ : status.position;
    row.color = status.color;
    row.is_completed = status.is_completed;
    row.canonical_key = status.canonical_key;
    row.created_at = status.created_at.value_or(now);
    row.updated_at = status.updated_at.value_or(row.created_at);
    store::insert_status(sql, row);
    status_ids[status.key] = row.id;
  }

  // Tasks, parents first.
  progress.phase("writing", plan.tasks.size());
  std::unordered_map<std::string, std::string> task_ids;
  task_ids.reserve(plan.tasks.size());
  // Subtasks are ranked under their parent, other tasks within their list. The prefixes keep a
  // task key "7" and a list key "7" in separate groups.
  const auto task_rank = ranks(plan.tasks, [](const auto& t) {
    return t.parent_key ? "t:" + *t.parent_key : "l:" + t.list_key.value_or("");
  });
  store::TaskRow row;
  for (const auto& task : plan.tasks) {
    // The row is reused, and some fields are set only under a condition; without this reset a task
    // could inherit the parent, status or recurrence of the one before.
    row = store::TaskRow{};
    row.id = new_uuid();
    row.owner_id = user;
    if (task.list_key) row.list_id = list_ids.at(*task.list_key);
    if (task.parent_key) row.parent_task_id = task_ids.at(*task.parent_key);
    if (task.status_key) row.status_id = status_ids.at(*task.status_key);
    row.title = one_line(task.title, kMaxTitleBytes, "Untitled task");
    row.description = cut(task.description, kMaxDescription);
    row.priority = std::clamp(task.priority, 0, 3);
    // Only top-level tasks in a merged Inbox are shifted: with a base of 8, ranks 0 and 1 become 8
    // and 9. Subtasks and tasks of new lists keep the plan's position.
    const auto base = row.list_id && !row.parent_task_id ? existing_list_base.find(*row.list_id)
                                                         : existing_list_base.end();
    row.position = base != existing_list_base.end()
                       ? base->second + static_cast<double>(task_rank.at(task.key))
                       : task.position;
    row.due_at = task.due_at;
    row.start_at = task.start_at;
    row.completed_at = task.completed_at;
    row.hide_until = task.hide_until;
    row.remind_at = task.remind_at;
    row.context_tags = labels_json(task.labels);
    row.effort = task.effort;
    row.is_next_action = task.is_next_action;
    if (task.recurrence) row.recurrence = api::recurrence_json(*task.recurrence);
    row.task_type = task.type;
    row.best_time = task.best_time;
    // An assignee other than the importing user is dropped, leaving the task unassigned.
    if (task.assignee_id && *task.assignee_id == user) row.assignee_id = task.assignee_id;
    row.created_at = task.created_at.value_or(now);
    row.updated_at = task.updated_at.value_or(row.created_at);
    store::insert_task(sql, row);
    task_ids.emplace(task.key, row.id);
    progress.advance();
  }
}

}  // namespace

void import_tasks(api::Context& ctx, ImportPlan plan, const TaskImportOptions& options,
                  ImportProgress& progress) {
  progress.phase("checking", plan.tasks.size());
  // Must run before the write: write_plan looks parents up by key and counts on their having been
  // inserted already.
  domain::imports::check_and_order(plan, api::kMaxListDepth);
  // The default columns exist before the import, so they are never added on top of it later.
  seed_statuses(ctx.actor());
  ctx.deps().db.write(
      [&](soci::session& sql) { write_plan(sql, ctx.user_id(), plan, options, progress); });
  // Waits for the transaction to succeed; if the write throws, this is not reached and no file is
  // removed.
  if (options.wipe) api::remove_unreferenced_files(ctx.deps().db, ctx.deps().attachments);
  ctx.publish(events::scope::lists);
  ctx.publish(events::scope::statuses);
  ctx.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
