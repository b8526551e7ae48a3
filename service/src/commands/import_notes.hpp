#pragma once
// Writing imported notes (domain/imports/note_files.hpp) into the signed-in account in one
// transaction; with `wipe`, the account's notes are deleted first, in the same transaction, once
// the files have been read. Each note is written like a new note (version 1, its excerpt and links
// derived); a creation date the files carry is kept. The windows of the account learn of the
// notes once the transaction has committed.
#include "api_core/context.hpp"
#include "commands/import_progress.hpp"
#include "domain/imports/note_files.hpp"

namespace tuvo::commands {

void import_notes(api::Context& ctx, const domain::imports::NoteImport& plan, bool wipe,
                  ImportProgress& progress);

}  // namespace tuvo::commands
