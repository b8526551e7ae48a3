#pragma once
// Writing an import's lists, columns and tasks (domain/imports/import_plan.hpp) into the signed-in
// account, all in one transaction: a fault halfway leaves the account as it was. With `wipe`, the
// account's lists, tasks and list columns are deleted first, inside the same transaction and only
// once the plan has been read and checked, so a broken file never costs the old workspace.
//
// New ids are minted for everything. Merged (no wipe), the new top-level lists follow the existing
// ones; a source's inbox goes into the account's "Inbox" list (made when missing), after its
// tasks. Global columns of a workspace export join the account's columns of the same meaning
// (same key or name) when merged, and replace them with `replace_global_statuses`.
// Titles, descriptions and labels beyond the task record's limits are cut to fit. The windows of
// the account learn of the new lists, columns and tasks once the transaction has committed.
#include "api_core/context.hpp"
#include "commands/import_progress.hpp"
#include "domain/imports/import_plan.hpp"

namespace tuvo::commands {

struct TaskImportOptions {
  bool wipe = false;
  bool replace_global_statuses = false;
  // After a wipe, the account gets an "Inbox" even when the import brings none (the other
  // applications' imports; a workspace export says itself which lists there are).
  bool ensure_inbox = false;
  // Merged, a top-level list named "Inbox" of the file goes into the account's Inbox rather than
  // becoming a second one.
  bool merge_inbox = false;
};

void import_tasks(api::Context& ctx, domain::imports::ImportPlan plan,
                  const TaskImportOptions& options, ImportProgress& progress);

}  // namespace tuvo::commands
