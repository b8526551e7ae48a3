// Bringing data in: a workspace export (merged into the workspace or replacing it), the backups
// of TickTick, Todoist and Microsoft To Do, and folders of notes (Obsidian, Apple Notes, OneNote).
// Each file is read and checked completely before anything is written, then written in one
// transaction (commands/import_tasks.hpp, commands/import_notes.hpp). A client that names its
// import ("x-import-id") can follow it with GET /imports/:id/progress.
#include <cstdio>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "app/settings.hpp"
#include "commands/import_notes.hpp"
#include "commands/import_progress.hpp"
#include "commands/import_tasks.hpp"
#include "domain/imports/microsoft_todo_lists.hpp"
#include "domain/imports/note_files.hpp"
#include "domain/imports/ticktick_backup.hpp"
#include "domain/imports/todoist_backup.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "records/workspace_document.hpp"
#include "store/database.hpp"
#include "store/task_settings.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

namespace imports = domain::imports;

// The parsed file of the body's `data`.
const nlohmann::json& data_of(Context& ctx) {
  // The result refers into the request body and isn't a copy, so it is valid only as long as the
  // body is. Plain texts, numbers and null are refused before a converter sees them.
  const auto& data = require_present(ctx.body(), "data");
  if (!data.is_object() && !data.is_array()) {
    invalid_field("data", "\"data\" must be the file's JSON (an object or an array).");
  }
  return data;
}

// An absent flag means false, so wiping existing data or including closed tasks has to be asked
// for explicitly.
bool flag_of(Context& ctx, std::string_view field) {
  return optional_bool(ctx.body(), field).value_or(false);
}

// The zone dates without a time of day are read in: the person's own.
domain::Zone person_zone(Context& ctx) {
  // The zone sent with the request wins over the stored one; the stored offset is passed along in
  // either case.
  const auto settings = ctx.deps().db.read(
      [&](soci::session& sql) { return store::task_settings(sql, ctx.user_id()); });
  const auto header = ctx.time_zone();
  return domain::zoneForSchedule(header ? header : settings.time_zone, settings.tz_offset);
}

// Progress is filed under the user and the import id. Without the header the id is an empty
// string.
commands::ImportProgressHandle progress_of(const Context& ctx) {
  return {ctx.user_id(), std::string(ctx.request().header("x-import-id").value_or(""))};
}

// Runs one import: the file is converted (ImportRejected → 400 INVALID_IMPORT), then written.
template <class Convert, class Write>
http::Response run_import(Context& ctx, Convert convert, Write write) {
  // Created before the conversion and kept to the end of the function, so it covers both steps.
  // Any exception leaves without reaching succeeded(), and the handle is destroyed unmarked.
  auto handle = progress_of(ctx);
  // The lambda is called on the spot, which lets the try block cover only the conversion while
  // `converted` gets its value directly. It isn't const, because the write step may move the plan
  // out of it.
  auto converted = [&] {
    try {
      return convert();
    } catch (const imports::ImportRejected& rejected) {
      throw http::ApiError::bad_request("INVALID_IMPORT", rejected.what());
    }
  }();
  nlohmann::json answer;
  try {
    answer = write(converted, handle.progress());
  } catch (const imports::ImportRejected& rejected) {
    throw http::ApiError::bad_request("INVALID_IMPORT", rejected.what());
  }
  // Only after write has returned, so an import is never marked as succeeded while it could still
  // fail.
  handle.succeeded();
  return http::Response::json(answer);
}

http::Response import_workspace(Context& ctx) {
  const auto mode = optional_string(ctx.body(), "mode").value_or("merge");
  // Checked before run_import, so an unknown mode is refused before the file is read. Without a
  // mode the import merges, the choice that wipes nothing.
  if (mode != "merge" && mode != "replace") {
    invalid_field("mode", "\"mode\" must be \"merge\" or \"replace\".");
  }
  return run_import(
      ctx, [&] { return records::read_workspace_document(data_of(ctx)); },
      [&](imports::ImportPlan& plan, commands::ImportProgress& progress) {
        // Counted before std::move(plan) below; after the move the plan's vectors can no longer be
        // relied on for their sizes.
        const nlohmann::json counts = {{"lists", plan.lists.size()},
                                       {"statuses", plan.statuses.size()},
                                       {"tasks", plan.tasks.size()}};
        const bool replace = mode == "replace";
        // The mode decides three options together: "replace" wipes and replaces the global
        // statuses, while "merge" does neither and merges the inbox instead. ensure_inbox is off
        // in both modes, unlike in the imports from other apps.
        commands::import_tasks(ctx, std::move(plan),
                               {.wipe = replace,
                                .replace_global_statuses = replace,
                                .ensure_inbox = false,
                                .merge_inbox = !replace},
                               progress);
        return counts;
      });
}

http::Response import_ticktick(Context& ctx) {
  return run_import(
      ctx,
      [&] {
        // Closed tasks come along only with "includeClosed". The person's zone is read here,
        // during conversion, so the plan already holds resolved dates when writing starts.
        return imports::read_ticktick_backup(data_of(ctx), flag_of(ctx, "includeClosed"),
                                             person_zone(ctx), now_instant());
      },
      [&](imports::TickTickImport& read, commands::ImportProgress& progress) {
        // Only the plan is moved away; the counts are a separate member, so they can still be read
        // for the answer.
        commands::import_tasks(ctx, std::move(read.plan),
                               {.wipe = flag_of(ctx, "wipe"), .ensure_inbox = true}, progress);
        const auto& c = read.counts;
        return nlohmann::json{{"folders", c.folders},
                              {"lists", c.lists},
                              {"statuses", c.statuses},
                              {"tasks", c.tasks},
                              {"subtasks", c.subtasks},
                              {"completed", c.completed},
                              {"skippedClosed", c.skipped_closed},
                              {"skippedNoList", c.skipped_no_list}};
      });
}

// Follows the same steps as the TickTick import, but the optional part is "includeArchived" and
// the counts tell sections instead of folders and statuses.
http::Response import_todoist(Context& ctx) {
  return run_import(
      ctx,
      [&] {
        return imports::read_todoist_backup(data_of(ctx), flag_of(ctx, "includeArchived"),
                                            person_zone(ctx), now_instant());
      },
      [&](imports::TodoistImport& read, commands::ImportProgress& progress) {
        commands::import_tasks(ctx, std::move(read.plan),
                               {.wipe = flag_of(ctx, "wipe"), .ensure_inbox = true}, progress);
        const auto& c = read.counts;
        return nlohmann::json{{"lists", c.lists},
                              {"sections", c.sections},
                              {"tasks", c.tasks},
                              {"subtasks", c.subtasks},
                              {"completed", c.completed},
                              {"skippedArchived", c.skipped_archived},
                              {"skippedNoList", c.skipped_no_list}};
      });
}

// Has no flag for closed or archived items: the converter gets just the file, the zone and the
// current instant.
http::Response import_microsoft_todo(Context& ctx) {
  return run_import(
      ctx,
      [&] { return imports::read_microsoft_todo(data_of(ctx), person_zone(ctx), now_instant()); },
      [&](imports::MicrosoftTodoImport& read, commands::ImportProgress& progress) {
        commands::import_tasks(ctx, std::move(read.plan),
                               {.wipe = flag_of(ctx, "wipe"), .ensure_inbox = true}, progress);
        const auto& c = read.counts;
        return nlohmann::json{{"lists", c.lists},
                              {"tasks", c.tasks},
                              {"subtasks", c.subtasks},
                              {"completed", c.completed},
                              {"skippedNoList", c.skipped_no_list}};
      });
}

// Checks the whole list and copies it into NoteFile values. One bad entry refuses the entire
// request, so no folder is imported in part.
std::vector<imports::NoteFile> note_files(Context& ctx) {
  const auto& files = require_present(ctx.body(), "files");
  if (!files.is_array()) invalid_field("files", "\"files\" must be an array of {path, content}.");
  std::vector<imports::NoteFile> out;
  out.reserve(files.size());
  for (const auto& file : files) {
    const auto path = file.is_object() ? file.find("path") : file.end();
    const auto content = file.is_object() ? file.find("content") : file.end();
    if (!file.is_object() || path == file.end() || !path->is_string() || content == file.end() ||
        !content->is_string()) {
      invalid_field("files", "Every file needs a \"path\" and a \"content\" (text).");
    }
    out.push_back({path->get<std::string>(), content->get<std::string>()});
  }
  return out;
}

http::Response import_notes(Context& ctx) {
  // A missing source becomes "", which takes the same path as an unknown one through
  // parse_note_source.
  const auto source =
      imports::parse_note_source(optional_string(ctx.body(), "source").value_or(""));
  if (!source) {
    invalid_field("source", "\"source\" must be \"obsidian\", \"apple\" or \"onenote\".");
  }
  return run_import(
      ctx,
      [&] {
        // new_uuid is passed as a function, so the planner can make an id whenever it needs one.
        return imports::plan_note_import(*source, note_files(ctx), new_uuid, person_zone(ctx));
      },
      [&](imports::NoteImport& plan, commands::ImportProgress& progress) {
        // The plan is handed over without a move because its notes are counted for the answer
        // afterwards.
        commands::import_notes(ctx, plan, flag_of(ctx, "wipe"), progress);
        return nlohmann::json{
            {"notes", plan.notes.size()}, {"folders", plan.folders}, {"skipped", plan.skipped}};
      });
}

http::Response import_progress(Context& ctx) {
  const auto view = commands::import_progress(ctx.user_id(), ctx.param("id"));
  // A 404 means that there is no progress to show for this user and id. The optional must be
  // tested before the fields below are read.
  if (!view) throw http::ApiError::not_found("No import with this id is running.");
  return http::Response::json(
      {{"phase", view->phase}, {"done", view->done}, {"total", view->total}});
}

void register_routes(Router& router, Deps& deps) {
  const auto limit = deps.settings.import_limit;
  char message[160];
  // Turns bytes into megabytes of 1024 * 1024, so a limit of 52428800 reads "50.0 MB". snprintf is
  // given the buffer's size and would cut a longer text short instead of writing past it.
  std::snprintf(message, sizeof message,
                "The file is too large to import (the limit is %.1f MB). Split it, or ask the "
                "service's operator to raise the import limit.",
                static_cast<double>(limit) / (1024.0 * 1024.0));
  // Applies the import limit and its message to the five routes that take a file. The progress
  // route has no body to speak of and keeps the router's defaults.
  const auto big = [&](RouteOptions options) {
    options.body_limit(limit).too_large_message(message);
  };
  big(router.post("/import.json", import_workspace));
  big(router.post("/import/ticktick", import_ticktick));
  big(router.post("/import/todoist", import_todoist));
  big(router.post("/import/microsoft-todo", import_microsoft_todo));
  big(router.post("/import/notes", import_notes));
  router.get("/imports/:id/progress", import_progress);
}

}  // namespace

TUVO_API_AREA(imports, register_routes);

}  // namespace tuvo::api
