// What the task editor shows about a task besides its fields. Every write answers the section's
// whole new state; the rules are the commands' (commands/task_details.hpp).
//
//   GET    /tasks/:id/links, /tasks/:id/backlinks   LinkRef[]
//   GET    /tasks/resolve?q=&excludeId=             TaskRef[] (a blank q: recently changed tasks)
//   GET    /tasks/:id/lists                         TaskListMembership[] (home list first)
//   POST   /tasks/:id/lists {listId}                PATCH /tasks/:id/lists/:listId {statusId}
//   DELETE /tasks/:id/lists/:listId
//   GET    /tasks/:id/activity                      TaskActivity[] (newest first)
//   GET    /tasks/:id/comments                      TaskComment[] (threads)
//   POST   /tasks/:id/comments {body, parentId?}    DELETE /tasks/:id/comments/:commentId
//   GET    /tasks/:id/notes                         LinkedNote[]
//   GET    /tasks/:id/notes/search?q=               LinkedNote[] (no q: recent notes)
//   POST   /tasks/:id/notes {noteId}                DELETE /tasks/:id/notes/:noteId
//   GET    /tasks/:id/dependencies                  TaskDependencies
//   POST   /tasks/:id/dependencies {dependsOnId}    DELETE /tasks/:id/dependencies/:dependsOnId
#include "commands/task_details.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "reads/task_details.hpp"
#include "records/task_detail_records.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kResolveLimit = 10;
constexpr std::size_t kNoteSuggestions = 8;
constexpr std::size_t kMaxSearchText = 200;

// The search text of `q`, trimmed and cut to a sensible length ("" when absent or blank).
std::string search_text(const Context& ctx) {
  std::string text(trim(ctx.query("q").value_or("")));
  if (text.size() > kMaxSearchText) text.resize(kMaxSearchText);
  return text;
}

template <class Read>
auto read(Context& ctx, Read&& read) {
  return ctx.deps().db.read(
      [&](soci::session& sql) { return read(sql, ctx.user_id(), ctx.param("id")); });
}

http::Response memberships(Context& ctx) {
  return memberships_response(read(ctx, reads::task_memberships));
}
http::Response dependencies(Context& ctx) {
  return dependencies_response(read(ctx, reads::task_dependencies));
}
http::Response linked_notes(Context& ctx) {
  return linked_notes_response(read(ctx, reads::task_notes));
}
http::Response comments(Context& ctx) {
  return comments_response(read(ctx, reads::comment_thread));
}

// --- Reads ----------------------------------------------------------------------------------

http::Response get_links(Context& ctx) { return link_refs_response(read(ctx, reads::task_links)); }
http::Response get_backlinks(Context& ctx) {
  return link_refs_response(read(ctx, reads::task_backlinks));
}
http::Response get_activity(Context& ctx) {
  return activity_response(read(ctx, reads::task_activity));
}

http::Response resolve(Context& ctx) {
  const auto text = search_text(ctx);
  const auto exclude = query_text(ctx, "excludeId");
  return task_refs_response(ctx.deps().db.read([&](soci::session& sql) {
    return store::tasks_matching_title(sql, ctx.user_id(), text, exclude, kResolveLimit);
  }));
}

http::Response search_notes(Context& ctx) {
  const auto text = search_text(ctx);
  return linked_notes_response(ctx.deps().db.read([&](soci::session& sql) {
    reads::owned_task(sql, ctx.user_id(), ctx.param("id"));
    return store::notes_to_link(sql, ctx.user_id(), ctx.param("id"), text, kNoteSuggestions);
  }));
}

// --- Writes ---------------------------------------------------------------------------------

http::Response add_list(Context& ctx) {
  commands::add_task_list(ctx.actor(), ctx.param("id"), require_string(ctx.body(), "listId"));
  return memberships(ctx);
}

http::Response set_list_status(Context& ctx) {
  const auto status = nullable_string(ctx.body(), "statusId");
  if (!status) require_present(ctx.body(), "statusId");
  commands::set_task_list_status(ctx.actor(), ctx.param("id"), ctx.param("listId"), *status);
  return memberships(ctx);
}

http::Response remove_list(Context& ctx) {
  commands::remove_task_list(ctx.actor(), ctx.param("id"), ctx.param("listId"));
  return memberships(ctx);
}

http::Response add_comment(Context& ctx) {
  const auto& body = ctx.body();
  commands::add_comment(ctx.actor(), ctx.param("id"), require_string(body, "body"),
                        optional_string(body, "parentId"));
  return comments(ctx);
}

http::Response delete_comment(Context& ctx) {
  commands::delete_comment(ctx.actor(), ctx.param("id"), ctx.param("commentId"));
  return comments(ctx);
}

http::Response link_note(Context& ctx) {
  commands::link_task_note(ctx.actor(), ctx.param("id"), require_string(ctx.body(), "noteId"));
  return linked_notes(ctx);
}

http::Response unlink_note(Context& ctx) {
  commands::unlink_task_note(ctx.actor(), ctx.param("id"), ctx.param("noteId"));
  return linked_notes(ctx);
}

http::Response add_dependency(Context& ctx) {
  commands::add_dependency(ctx.actor(), ctx.param("id"), require_string(ctx.body(), "dependsOnId"));
  return dependencies(ctx);
}

http::Response remove_dependency(Context& ctx) {
  commands::remove_dependency(ctx.actor(), ctx.param("id"), ctx.param("dependsOnId"));
  return dependencies(ctx);
}

// Built from the task rows (titles, completion, lists) and the lists' names and statuses.
const std::vector<std::string_view> kTaskFamilies{events::scope::tasks, events::scope::lists,
                                                  events::scope::statuses};
const std::vector<std::string_view> kNoteFamilies{events::scope::tasks, events::scope::notes};

void register_routes(Router& router, Deps&) {
  router.get("/tasks/resolve", resolve).returns_list("TaskRef");
  router.get("/tasks/:id/links", get_links)
      .returns_list("LinkRef")
      .validated_by(kTaskFamilies, Time::Independent);
  router.get("/tasks/:id/backlinks", get_backlinks)
      .returns_list("LinkRef")
      .validated_by(kTaskFamilies, Time::Independent);
  router.get("/tasks/:id/lists", memberships)
      .returns_list("TaskListMembership")
      .validated_by(kTaskFamilies, Time::Independent);
  router.post("/tasks/:id/lists", add_list).returns_list("TaskListMembership");
  router.patch("/tasks/:id/lists/:listId", set_list_status).returns_list("TaskListMembership");
  router.del("/tasks/:id/lists/:listId", remove_list).returns_list("TaskListMembership");
  // The people named in comments and the history change with their profiles: not validated.
  router.get("/tasks/:id/activity", get_activity).returns_list("TaskActivity");
  router.get("/tasks/:id/comments", comments).returns_list("TaskComment");
  router.post("/tasks/:id/comments", add_comment).returns_list("TaskComment");
  router.del("/tasks/:id/comments/:commentId", delete_comment).returns_list("TaskComment");
  router.get("/tasks/:id/notes", linked_notes)
      .returns_list("LinkedNote")
      .validated_by(kNoteFamilies, Time::Independent);
  router.get("/tasks/:id/notes/search", search_notes).returns_list("LinkedNote");
  router.post("/tasks/:id/notes", link_note).returns_list("LinkedNote");
  router.del("/tasks/:id/notes/:noteId", unlink_note).returns_list("LinkedNote");
  router.get("/tasks/:id/dependencies", dependencies)
      .returns("TaskDependencies")
      .validated_by(kTaskFamilies, Time::Independent);
  router.post("/tasks/:id/dependencies", add_dependency).returns("TaskDependencies");
  router.del("/tasks/:id/dependencies/:dependsOnId", remove_dependency).returns("TaskDependencies");
}

}  // namespace

TUVO_API_AREA(task_details, register_routes);

}  // namespace tuvo::api
