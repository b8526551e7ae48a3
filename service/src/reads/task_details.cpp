/*
 * Gathers what surrounds a single task. Each read first calls owned_task, which throws for a task
 * that is not the user's, and then queries the store for the related rows. Where the result needs
 * more than the store's rows, it is put together here: the home list is placed ahead of the extra
 * ones, links are resolved and freed of duplicates, and comments are arranged into threads.
 */
#include "reads/task_details.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "reads/owned.hpp"
#include "store/lists.hpp"

namespace tuvo::reads {

std::vector<store::MembershipRow> task_memberships(soci::session& sql, const std::string& user_id,
                                                   const std::string& task_id) {
  const auto task = owned_task(sql, user_id, task_id).task;
  std::vector<store::MembershipRow> out;
  // The home list is the entry point: without one the extra memberships are not even read.
  if (!task.list_id) return out;
  // The home membership is built from the task's own list and status, while the others come as
  // rows from the store. That is why it has to be marked primary and given its owner by hand.
  store::MembershipRow home;
  home.task_id = task.id;
  home.list_id = *task.list_id;
  home.owner_id = user_id;
  home.status_id = task.status_id;
  home.is_primary = true;
  if (const auto list = store::find_list(sql, user_id, *task.list_id)) home.list_name = list->name;
  out.push_back(std::move(home));
  for (auto& row : store::extra_memberships(sql, user_id, task_id)) out.push_back(std::move(row));
  return out;
}

TaskDependencies task_dependencies(soci::session& sql, const std::string& user_id,
                                   const std::string& task_id) {
  // Called for its exception; the task it returns is not needed.
  owned_task(sql, user_id, task_id);
  TaskDependencies out;
  out.dependencies = store::dependencies_of(sql, user_id, task_id);
  out.dependents = store::dependents_of(sql, user_id, task_id);
  // With no dependencies this is false, and the dependents have no say in it. Two completed
  // dependencies and an open one make the task blocked.
  out.blocked = std::any_of(out.dependencies.begin(), out.dependencies.end(),
                            [](const store::TaskLinkRef& t) { return !t.completed; });
  return out;
}

std::vector<store::TaskLinkRef> task_links(soci::session& sql, const std::string& user_id,
                                           const std::string& task_id) {
  owned_task(sql, user_id, task_id);
  std::vector<store::TaskLinkRef> out;
  std::set<std::string> seen;
  // Remembers title lookups within this call, misses included: an empty optional means the title
  // was looked up and not found. Three links labelled "Milk" cost one query.
  std::map<std::string, std::optional<store::TaskLinkRef>> by_title;
  for (const auto& link : store::task_links_of(sql, task_id)) {
    std::optional<store::TaskLinkRef> target;
    // A link with a target id is resolved by that id alone; if it finds nothing, the label is not
    // tried.
    if (link.target_id) {
      target = store::task_link_ref(sql, user_id, *link.target_id);
    } else {
      auto [it, added] = by_title.try_emplace(link.label);
      if (added) {
        auto titled = store::tasks_titled(sql, user_id, link.label);
        if (!titled.empty()) it->second = std::move(titled.front());
      }
      // Copied, not moved, because a later link with the same label reads the cached entry again.
      target = it->second;
    }
    // Duplicates are judged by the resolved task, so a link by id and a link by title to the same
    // task give one entry, at the place of the first.
    if (target && seen.insert(target->id).second) out.push_back(std::move(*target));
  }
  return out;
}

std::vector<store::TaskLinkRef> task_backlinks(soci::session& sql, const std::string& user_id,
                                               const std::string& task_id) {
  const auto task = owned_task(sql, user_id, task_id).task;
  // The title goes along with the id because a link may name its target by either.
  return store::tasks_linking_to(sql, user_id, task_id, task.title);
}

std::vector<store::NoteRef> task_notes(soci::session& sql, const std::string& user_id,
                                       const std::string& task_id) {
  owned_task(sql, user_id, task_id);
  return store::linked_notes(sql, user_id, task_id);
}

std::vector<store::CommentRow> comment_thread(soci::session& sql, const std::string& user_id,
                                              const std::string& task_id) {
  owned_task(sql, user_id, task_id);
  auto comments = store::comments_of_task(sql, user_id, task_id);
  // Replies are grouped by parent in the order read, so comments A, B and a reply to A come out as
  // A, the reply, B.
  std::map<std::string, std::vector<store::CommentRow>> replies;
  std::vector<store::CommentRow> top;
  for (auto& c : comments) {
    if (c.parent_id) {
      replies[*c.parent_id].push_back(std::move(c));
    } else {
      top.push_back(std::move(c));
    }
  }
  std::vector<store::CommentRow> out;
  out.reserve(comments.size());
  for (auto& c : top) {
    // The id is copied first because the next line moves the comment away, and the lookup after it
    // still needs the id.
    const auto id = c.id;
    out.push_back(std::move(c));
    if (auto it = replies.find(id); it != replies.end()) {
      for (auto& reply : it->second) out.push_back(std::move(reply));
    }
  }
  return out;
}

std::vector<store::ActivityRow> task_activity(soci::session& sql, const std::string& user_id,
                                              const std::string& task_id) {
  owned_task(sql, user_id, task_id);
  return store::activity_of_task(sql, user_id, task_id, kActivityShown);
}

}  // namespace tuvo::reads
