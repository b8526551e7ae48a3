// Notes: the vault list, one note, create, save, delete, the workspace move and the folder
// operations. The write rules are in commands/notes.hpp.
#include "commands/notes.hpp"
#include "api/note_input.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/note_rows.hpp"
#include "commands/time_zone.hpp"
#include "domain/notes/note_text.hpp"
#include "reads/owned.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "store/notes.hpp"

namespace tuvo::api {

namespace {

// Get, create, update and the workspace move all answer through this, so a note has the same
// fields whichever call returned it.
nlohmann::json note_json(const store::NoteRow& row) {
  return records::to_json(records::note_description(), row);
}

// A count of 0 is still answered with ok true, so a client that cares whether notes were affected
// must look at the count.
http::Response folder_result(int count) {
  return http::Response::json({{"ok", true}, {"count", count}});
}

http::Response list_notes(Context& ctx) {
  const auto filter = note_filter(ctx);
  // Read before the query runs, so both this flag and the filter are settled before the database
  // is used.
  const bool only_blank = query_bool(ctx, "empty", false);
  const auto rows = ctx.deps().db.read(
      [&](soci::session& sql) { return store::note_summaries(sql, ctx.user_id(), filter); });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows) {
    // With "?empty=true" only notes with a blank excerpt stay. The test is a domain function run
    // on the fetched rows, not part of the store filter, so the query still returns the other
    // notes and they are dropped here.
    if (only_blank && !domain::notes::is_blank_excerpt(row.excerpt)) continue;
    out.push_back(records::to_json(records::note_summary_description(), row));
  }
  return http::Response::json(out);
}

http::Response get_note(Context& ctx) {
  const auto row = ctx.deps().db.read([&](soci::session& sql) {
    return commands::owned_note(sql, ctx.user_id(), ctx.param("id"));
  });
  return http::Response::json(note_json(row));
}

http::Response create_note(Context& ctx) {
  const auto row = commands::create_note(ctx, note_draft(ctx.body()));
  return http::Response::json(201, note_json(row));
}

http::Response update_note(Context& ctx) {
  // The body is read in full before the command starts, so one bad field leaves the note unchanged
  // even when the others are valid.
  const auto row = commands::update_note(ctx, ctx.param("id"), note_changes(ctx.body()));
  return http::Response::json(note_json(row));
}

http::Response delete_note(Context& ctx) {
  commands::delete_note(ctx, ctx.param("id"));
  return http::Response::ok();
}

http::Response move_to_workspace(Context& ctx) {
  const auto row =
      commands::move_note_to_workspace(ctx, ctx.param("id"), workspace_field(ctx.body()));
  return http::Response::json(note_json(row));
}

http::Response rename_folder(Context& ctx) {
  const auto& body = ctx.body();
  // C++ does not fix the order in which the two paths are read, so when both are bad, either one
  // may be named in the error.
  return folder_result(
      commands::rename_note_folder(ctx, folder_path(body, "from"), folder_path(body, "to")));
}

http::Response archive_folder(Context& ctx) {
  const auto& body = ctx.body();
  // A body with just a folder archives it; bringing it back takes an explicit false.
  const auto archived = optional_bool(body, "isArchived").value_or(true);
  return folder_result(commands::archive_note_folder(ctx, folder_path(body, "folder"), archived));
}

// Both flags fall back to false, so removing notes along with the folder has to be asked for, and
// a body with just a folder does not ask for it.
http::Response delete_folder(Context& ctx) {
  const auto& body = ctx.body();
  return folder_result(commands::delete_note_folder(
      ctx, folder_path(body, "folder"), optional_bool(body, "deleteNotes").value_or(false),
      optional_bool(body, "onlyArchived").value_or(false)));
}

void register_routes(Router& router, Deps&) {
  router.get("/notes", list_notes).returns_list("NoteSummary");
  // Create and update carry the note's content, so these two routes set the larger note limit; the
  // other routes here take small bodies.
  router.post("/notes", create_note).returns("Note").body_limit(kNoteBodyLimit);
  router.get("/notes/:id", get_note).returns("Note");
  router.patch("/notes/:id", update_note).returns("Note").body_limit(kNoteBodyLimit);
  router.del("/notes/:id", delete_note);
  router.post("/notes/:id/workspace", move_to_workspace).returns("Note");
  // The folder routes have as many segments as /notes/:id/workspace but end in a different word,
  // so they cannot be taken for it.
  router.post("/notes/folders/rename", rename_folder);
  router.post("/notes/folders/archive", archive_folder);
  router.post("/notes/folders/delete", delete_folder);
}

}  // namespace

TUVO_API_AREA(notes, register_routes);

}  // namespace tuvo::api
