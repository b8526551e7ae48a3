/*
 * Thin forwarding layer: each function hands its arguments to a function in commands and returns
 * what that gives back, adding a step only where one call is not enough. Task, list and column
 * changes run as ctx.actor, while note changes pass ctx.request, which is why those take a
 * non-const context.
 */
#include "assistant/writes.hpp"

#include "commands/remove_unreferenced_files.hpp"

namespace tuvo::assistant::writes {

store::TaskRead create_task(const ToolContext& ctx, const api::TaskFields& fields,
                            const std::optional<std::string>& parent_id) {
  // The command returns a larger result; callers here get just its task member.
  return commands::create_task(ctx.actor, std::nullopt, fields, parent_id).task;
}

store::TaskRead update_task(const ToolContext& ctx, const std::string& id,
                            const api::TaskFields& fields) {
  return commands::update_task(ctx.actor, id, fields);
}

store::TaskRead complete_task(const ToolContext& ctx, const std::string& id, bool completed) {
  return commands::complete_task(ctx.actor, id, completed);
}

void delete_task(const ToolContext& ctx, const std::string& id) {
  commands::delete_task(ctx.actor, id);
  // Runs after the delete, so files that only the deleted task referred to already count as
  // unreferenced. If the delete throws, this is not reached.
  api::remove_unreferenced_files(ctx.request.deps().db, ctx.request.deps().attachments);
}

std::string create_list(const ToolContext& ctx, const commands::NewList& list) {
  return commands::create_list(ctx.actor, list);
}

void delete_list(const ToolContext& ctx, const std::string& id) {
  commands::delete_list(ctx.actor, id);
  api::remove_unreferenced_files(ctx.request.deps().db, ctx.request.deps().attachments);
}

store::StatusRow create_column(const ToolContext& ctx, const commands::NewStatus& status) {
  // Runs before every create, so the new status is added to a set that has already been seeded.
  commands::seed_statuses(ctx.actor);
  return commands::create_status(ctx.actor, status);
}

store::NoteRow create_note(ToolContext& ctx, const commands::NoteDraft& draft) {
  return commands::create_note(ctx.request, draft);
}

store::NoteRow update_note(ToolContext& ctx, const std::string& id,
                           const commands::NoteChanges& changes) {
  return commands::update_note(ctx.request, id, changes);
}

void delete_note(ToolContext& ctx, const std::string& id) {
  commands::delete_note(ctx.request, id);
}

}  // namespace tuvo::assistant::writes
