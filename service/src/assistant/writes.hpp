#pragma once
// The one place the assistant's tools change data: each call goes to the command the interface's
// own endpoint uses, so the same rules, change events and records apply to the assistant's
// changes as to the person's.
#include <optional>
#include <string>

#include "assistant/tool.hpp"
#include "commands/lists.hpp"
#include "commands/notes.hpp"
#include "commands/statuses.hpp"
#include "commands/tasks.hpp"

namespace tuvo::assistant::writes {

store::TaskRead create_task(const ToolContext& ctx, const api::TaskFields& fields,
                            const std::optional<std::string>& parent_id);
store::TaskRead update_task(const ToolContext& ctx, const std::string& id,
                            const api::TaskFields& fields);
store::TaskRead complete_task(const ToolContext& ctx, const std::string& id, bool completed);
void delete_task(const ToolContext& ctx, const std::string& id);

std::string create_list(const ToolContext& ctx, const commands::NewList& list);
void delete_list(const ToolContext& ctx, const std::string& id);
store::StatusRow create_column(const ToolContext& ctx, const commands::NewStatus& status);

store::NoteRow create_note(ToolContext& ctx, const commands::NoteDraft& draft);
store::NoteRow update_note(ToolContext& ctx, const std::string& id,
                           const commands::NoteChanges& changes);
void delete_note(ToolContext& ctx, const std::string& id);

}  // namespace tuvo::assistant::writes
