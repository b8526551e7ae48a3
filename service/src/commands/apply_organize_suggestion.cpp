/*
 * Applies an organizing suggestion to a set of tasks, either adding a tag or moving them to a
 * named list that is created when no match is found. The ids are vetted first, then each task is
 * patched, all in one write. The count of tasks actually changed is returned and decides whether
 * the tasks scope is published.
 */
#include <nlohmann/json.hpp>

#include "commands/planning.hpp"
#include "commands/task_list_rules.hpp"
#include "domain/smart_filter.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "planning/organize_read.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

namespace {

// The task's labels with `tag` added, or nothing when it carries it already (in any case).
std::optional<nlohmann::json> with_tag(const std::string& context_tags, const std::string& tag) {
  // Parsing without exceptions lets malformed text, like a value that is not an array, count as
  // having no labels.
  auto tags = nlohmann::json::parse(context_tags, nullptr, false);
  if (!tags.is_array()) tags = nlohmann::json::array();
  // Only ASCII letters are folded, so "Home" matches "home". A tag that is added keeps its own
  // spelling.
  const std::string key = domain::lowerAscii(tag);
  for (const auto& t : tags) {
    if (t.is_string() && domain::lowerAscii(t.get<std::string>()) == key) return std::nullopt;
  }
  tags.push_back(tag);
  return tags;
}

}  // namespace

OrganizeApplied apply_organize_suggestion(api::Context& ctx, const OrganizeChange& change) {
  const WriteClock clock;
  const std::string& user = ctx.user_id();
  bool created_list = false;
  const auto applied = ctx.deps().db.write([&](soci::session& sql) {
    std::vector<std::string> ids;
    for (const auto& id : change.task_ids) {
      // A task deleted in the meantime is skipped. An id with neither a task nor a tombstone fails
      // the whole change before anything is patched.
      if (store::find_task(sql, user, id)) {
        ids.push_back(id);
      } else if (!store::is_tombstoned(sql, user, id)) {
        throw http::ApiError::not_found("Task not found.");
      }
    }
    // Each task is read again just before it changes: moving a task moves its subtasks too.
    const auto current = [&](const std::string& id) { return store::find_task(sql, user, id); };
    OrganizeApplied out;
    if (change.kind == domain::SuggestionKind::Tag) {
      for (const auto& id : ids) {
        auto read = current(id);
        const auto tags = read ? with_tag(read->task.context_tags, change.tag) : std::nullopt;
        // Also covers a task that was not found, which keeps the dereference of read below valid.
        if (!tags) continue;
        patch_task(sql, user, std::move(read->task), {{"contextTags", *tags}}, clock);
        ++out.applied;
      }
      return out;
    }
    auto list = planning::list_for_group(store::lists_of_owner(sql, user), change.list_name);
    if (!list) {
      list = create_top_level_list(sql, user, change.list_name, clock.text);
      // Tracked apart from the applied count, because the list can be new even when no task ends
      // up moving.
      created_list = true;
    }
    out.list_id = list->id;
    for (const auto& id : ids) {
      auto read = current(id);
      // With a parent and its subtask both in the set, moving the parent takes the subtask along.
      // The fresh read then finds the subtask already in place, and the count goes up by one, not
      // two.
      if (!read || read->task.list_id == list->id) continue;
      patch_task(sql, user, std::move(read->task), {{"listId", list->id}}, clock);
      ++out.applied;
    }
    return out;
  });
  if (created_list) ctx.publish(events::scope::lists);
  if (applied.applied > 0) ctx.publish(events::scope::tasks);
  return applied;
}

}  // namespace tuvo::commands
