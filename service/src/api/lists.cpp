// Lists and folders: the tree, the archived tree, create, settings, move, workspace, archive and
// delete (the rules are the commands', commands/lists.hpp). Every write answers the list as a
// ListNode with the lists inside it.
#include "commands/lists.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "commands/remove_unreferenced_files.hpp"
#include "events/events.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxListName = 200;
// Compared with size(), so this limit counts bytes, while the name and outcome limits count
// characters through utf8_length.
constexpr std::size_t kMaxIcon = 200;
constexpr std::size_t kMaxOutcome = 2000;

// The trim comes before both length checks, so a name of three spaces is refused as empty and
// padding does not count towards the 200 characters. Create and update both read names here, which
// keeps their rules the same.
std::string list_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A list needs a name.");
  if (utf8_length(name) > kMaxListName)
    invalid_field("name", "A list name must be at most 200 characters.");
  return name;
}

// Null gives an empty optional; a colour is returned as sent, with no trimming or change of case.
// The type test must stay first, since get_ref on a value that is not a string throws the JSON
// library's own error in place of this message.
std::optional<std::string> colour(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits, or null.");
  }
  return value.get<std::string>();
}

// Blank text counts as no icon: null, "" and " " each give an empty optional. The length is
// measured after the trim.
std::optional<std::string> icon(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) invalid_field("icon", "\"icon\" must be a string or null.");
  std::string text{trim(value.get_ref<const std::string&>())};
  if (text.empty()) return std::nullopt;
  if (text.size() > kMaxIcon) invalid_field("icon", "\"icon\" is too long.");
  return text;
}

bool flag(const nlohmann::json& value, std::string_view field) {
  if (!value.is_boolean()) {
    std::string message(1, '"');
    message.append(field).append("\" must be true or false.");
    invalid_field(field, message);
  }
  return value.get<bool>();
}

// Null gives empty text, not an empty optional, so null and "" have the same effect. The text is
// not trimmed, so blanks at its ends count towards the limit.
std::string outcome(const nlohmann::json& value) {
  if (value.is_null()) return {};
  if (!value.is_string() || utf8_length(value.get_ref<const std::string&>()) > kMaxOutcome) {
    invalid_field("outcome", "\"outcome\" must be text of at most 2000 characters.");
  }
  return value.get<std::string>();
}

// The match is exact: "Active" is refused, and so is null.
std::string project_status(const nlohmann::json& value) {
  const auto known = [](std::string_view v) {
    return v == "planning" || v == "active" || v == "on_hold" || v == "someday" || v == "done";
  };
  if (!value.is_string() || !known(value.get_ref<const std::string&>())) {
    invalid_field("projectStatus",
                  "\"projectStatus\" must be \"planning\", \"active\","
                  " \"on_hold\", \"someday\" or \"done\".");
  }
  return value.get<std::string>();
}

// The name is the one required field; a field that find_field does not find leaves its member as
// NewList sets it. Fields are checked one at a time, so rules about combinations, such as a folder
// that is also a project, are left to the command.
commands::NewList new_list(const nlohmann::json& body) {
  commands::NewList list;
  list.name = list_name(require_present(body, "name"));
  if (const auto* v = find_field(body, "isFolder")) list.is_folder = flag(*v, "isFolder");
  if (const auto* v = find_field(body, "isProject")) list.is_project = flag(*v, "isProject");
  if (const auto* v = find_field(body, "color")) list.color = colour(*v);
  if (const auto* v = find_field(body, "icon")) list.icon = icon(*v);
  list.parent_id = optional_string(body, "parentListId");
  list.workspace_id = optional_string(body, "workspaceId");
  return list;
}

commands::ListPatch list_patch(const nlohmann::json& body) {
  commands::ListPatch patch;
  if (const auto* v = find_field(body, "name")) patch.name = list_name(*v);
  if (const auto* v = find_field(body, "color")) patch.color = colour(*v);
  if (const auto* v = find_field(body, "icon")) patch.icon = icon(*v);
  // Each pair ties a field name to the member it fills, and the name also goes into the error
  // message. The braced list needs pairs of one type, so a flag can join this loop only if its
  // member has the same type as these four.
  for (const auto& [key, target] :
       {std::pair{"moveCompletedToStatus", &patch.move_completed_to_status},
        std::pair{"notifyTaskAdded", &patch.notify_task_added},
        std::pair{"notifyTaskCompleted", &patch.notify_task_completed},
        std::pair{"isProject", &patch.is_project}}) {
    if (const auto* v = find_field(body, key)) *target = flag(*v, key);
  }
  if (const auto* v = find_field(body, "outcome")) patch.outcome = outcome(*v);
  if (const auto* v = find_field(body, "projectStatus")) patch.project_status = project_status(*v);
  // The outer optional says whether goalId was sent, the inner one whether it was null. Null and
  // "" both clear the goal, "g1" sets it, and an absent field skips the block.
  if (const auto goal = nullable_string(body, "goalId")) {
    patch.goal_id = *goal && !(*goal)->empty() ? *goal : std::nullopt;
  }
  return patch;
}

// The list as a ListNode, read after the write.
http::Response list_answer(Context& ctx, const std::string& id, int status = 200) {
  return http::Response::json(status, ctx.deps().db.read([&](soci::session& sql) {
    return reads::list_node(sql, ctx.user_id(), id);
  }));
}

// --- Handlers -------------------------------------------------------------------------------

http::Response get_tree(Context& ctx) {
  return http::Response::json(
      ctx.deps().db.read([&](soci::session& sql) { return reads::list_tree(sql, ctx.user_id()); }));
}

http::Response get_archived(Context& ctx) {
  return http::Response::json(ctx.deps().db.read(
      [&](soci::session& sql) { return reads::archived_list_tree(sql, ctx.user_id()); }));
}

http::Response create_list(Context& ctx) {
  const auto id = commands::create_list(ctx.actor(), new_list(ctx.body()));
  return list_answer(ctx, id, 201);
}

http::Response update_list(Context& ctx) {
  const auto& body = ctx.body();
  // Another account's list answers 404 whatever the body holds.
  ctx.deps().db.read(
      [&](soci::session& sql) { reads::owned_list(sql, ctx.user_id(), ctx.param("id")); });
  // list_patch must stay below the ownership read: evaluated earlier, a bad colour would be
  // answered with a field error even for a list the user does not own.
  commands::update_list(ctx.actor(), ctx.param("id"), list_patch(body));
  return list_answer(ctx, ctx.param("id"));
}

http::Response move_list(Context& ctx) {
  const auto& body = ctx.body();
  const auto parent_id = nullable_string(body, "parentListId");
  // Null is a valid parent and arrives as an empty inner optional; the outer one is empty when the
  // field is absent. require_present then raises the error, and the dereference in the next call
  // depends on that.
  if (!parent_id) require_present(body, "parentListId");
  commands::move_list(ctx.actor(), ctx.param("id"), *parent_id,
                      optional_whole_number(body, "position"));
  return list_answer(ctx, ctx.param("id"));
}

http::Response assign_workspace(Context& ctx) {
  const auto workspace_id = require_string(ctx.body(), "workspaceId");
  commands::assign_list_workspace(ctx.actor(), ctx.param("id"), workspace_id);
  return list_answer(ctx, ctx.param("id"));
}

// One endpoint serves both directions: true archives, false brings the list back. The flag has no
// default here, unlike the one for note folders.
http::Response archive_list(Context& ctx) {
  const auto archived = optional_bool(ctx.body(), "isArchived");
  if (!archived) require_present(ctx.body(), "isArchived");
  commands::archive_list(ctx.actor(), ctx.param("id"), *archived);
  return list_answer(ctx, ctx.param("id"));
}

http::Response delete_list(Context& ctx) {
  commands::delete_list(ctx.actor(), ctx.param("id"));
  // Must follow the delete: before it, the files of the list's tasks would still be referenced and
  // would stay. The call gets no list id, so it works out by itself which files are unreferenced.
  remove_unreferenced_files(ctx.deps().db, ctx.deps().attachments);
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.get("/lists/tree", get_tree)
      .returns_list("ListNode")
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
  router.get("/lists/archived", get_archived)
      .returns_list("ListNode")
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
  router.post("/lists", create_list).returns("ListNode");
  router.patch("/lists/:id", update_list).returns("ListNode");
  // The one write here without a returns(), because it answers ok() and no node.
  router.del("/lists/:id", delete_list);
  router.post("/lists/:id/move", move_list).returns("ListNode");
  router.post("/lists/:id/workspace", assign_workspace).returns("ListNode");
  router.post("/lists/:id/archive", archive_list).returns("ListNode");
}

}  // namespace

TUVO_API_AREA(lists, register_routes);

}  // namespace tuvo::api
