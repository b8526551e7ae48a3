// The note tools: create a note, add to one; rewrite or delete a note (these wait for the
// person's approval, since they remove what the note said).
#include "assistant/tool_support.hpp"
#include "assistant/toolbox.hpp"
#include "assistant/writes.hpp"
#include "commands/note_rows.hpp"
#include "records/task_input.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

using nlohmann::json;

// Looks the note up by its id together with the acting user's id. The read ends before the caller
// goes on, so a write that follows works on the note as it is then, not under this read.
store::NoteRow note_of(ToolContext& ctx, const std::string& id) {
  return ctx.actor.db.read(
      [&](soci::session& sql) { return commands::owned_note(sql, ctx.actor.user_id, id); });
}

// Builds the answer the three saving tools share. The data names the note without its content, and
// the final true marks the result as a change, so call this only after the write has returned.
ToolResult note_result(const store::NoteRow& note, const char* tool, std::string detail) {
  Action action{tool, true, std::move(detail), std::nullopt, NoteCard{note.id, note.title}};
  return {{{"id", note.id}, {"title", note.title}, {"folder", note.folder}}, {action}, true};
}

// Absent arguments become empty strings. Only the title is trimmed: "  Plan " is sent as "Plan",
// and a title of blanks is sent as "". The answer uses the note that the write returns, not the
// draft.
ToolResult create_note(ToolContext& ctx, const json& args) {
  commands::NoteDraft draft;
  draft.title = std::string(trim(text_arg(args, "title").value_or("")));
  draft.content = text_arg(args, "content").value_or("");
  draft.folder = text_arg(args, "folder").value_or("");
  draft.labels = texts_arg(args, "labels");
  const auto note = writes::create_note(ctx, draft);
  return note_result(note, "create_note", "Created note " + in_quotes(note.title));
}

// The noteId and text are dereferenced untested: call_error checks the call against the schema,
// which requires both, before the tool runs.
ToolResult append_to_note(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "noteId");
  const auto current = note_of(ctx, id);
  commands::NoteChanges changes;
  const auto text = *text_arg(args, "text");
  // The content is sent whole, so the old text has to be part of it. "A" plus "B" becomes "A", a
  // blank line, then "B", which Markdown reads as a new paragraph; an empty note gets "B" alone.
  changes.content = current.content.empty() ? text : current.content + "\n\n" + text;
  // The joined text is built on the version read above, so that version goes along with the write.
  changes.base_version = current.version;
  const auto note = writes::update_note(ctx, id, changes);
  return note_result(note, "append_to_note", "Added to note " + in_quotes(note.title));
}

// The schema requires only noteId, so a call with nothing to change would pass it. Both the
// description and the run ask this first, since approved calls arrive anew as JSON.
void require_a_change(const json& args) {
  if (!args.contains("title") && !args.contains("content"))
    api::invalid_field("content", "Give the note's new \"title\" or \"content\".");
}

// Content decides the wording, so a call with both fields reads as a rewrite. The title is
// dereferenced only when content is absent, and then require_a_change has made sure that it is
// there.
std::string describe_update_note(ToolContext& ctx, const json& args) {
  require_a_change(args);
  const auto note = note_of(ctx, *text_arg(args, "noteId"));
  if (args.contains("content")) return "Rewrite note " + in_quotes(note.title);
  return "Rename note " + in_quotes(note.title) + " to " + in_quotes(*text_arg(args, "title"));
}

ToolResult update_note(ToolContext& ctx, const json& args) {
  require_a_change(args);
  commands::NoteChanges changes;
  changes.title = text_arg(args, "title");
  changes.content = text_arg(args, "content");
  const auto note = writes::update_note(ctx, *text_arg(args, "noteId"), changes);
  return note_result(note, "update_note", "Updated note " + in_quotes(note.title));
}

// Besides giving the title, the lookup comes before the question to the person: an ApiError from
// it makes run_turn answer the model with an error and propose nothing.
std::string describe_delete_note(ToolContext& ctx, const json& args) {
  return "Delete note " + in_quotes(note_of(ctx, *text_arg(args, "noteId")).title);
}

ToolResult delete_note(ToolContext& ctx, const json& args) {
  const auto id = *text_arg(args, "noteId");
  // Read before the delete, because the action's text needs the title afterwards.
  const auto note = note_of(ctx, id);
  writes::delete_note(ctx, id);
  // The action carries no note card, as there is no note left to show.
  Action action{"delete_note", true, "Deleted note " + in_quotes(note.title), std::nullopt,
                std::nullopt};
  return {{{"deleted", id}}, {action}, true};
}

}  // namespace

// The schemas are parsed when this function runs, so malformed JSON in one throws then and not at
// compile time. The last field is the describe function: run_turn calls it for NeedsApproval
// tools, which therefore must have one, while the others pass nullptr.
void add_note_tools(std::vector<ToolSpec>& tools) {
  tools.push_back({"create_note",
                   "Creates a Markdown note, optionally in a folder (\"Work/Ideas\").",
                   R"({"type":"object","properties":{
                        "title":{"type":"string","maxLength":500},
                        "content":{"type":"string","maxLength":200000},
                        "folder":{"type":"string","maxLength":500},
                        "labels":{"type":"array","items":{"type":"string","minLength":1,"maxLength":100},"maxItems":20}},
                      "required":["title","content"],"additionalProperties":false})"_json,
                   ToolKind::Change, create_note, nullptr});
  tools.push_back({"append_to_note",
                   "Adds Markdown text at the end of a note, keeping what it says.",
                   R"({"type":"object","properties":{
                        "noteId":{"type":"string","maxLength":100},
                        "text":{"type":"string","minLength":1,"maxLength":200000}},
                      "required":["noteId","text"],"additionalProperties":false})"_json,
                   ToolKind::Change, append_to_note, nullptr});
  tools.push_back({"update_note",
                   "Replaces a note's title and/or whole text. Needs the person's approval.",
                   R"({"type":"object","properties":{
                        "noteId":{"type":"string","maxLength":100},
                        "title":{"type":"string","minLength":1,"maxLength":500},
                        "content":{"type":"string","maxLength":200000}},
                      "required":["noteId"],"additionalProperties":false})"_json,
                   ToolKind::NeedsApproval, update_note, describe_update_note});
  tools.push_back({"delete_note", "Deletes a note. Needs the person's approval.",
                   R"({"type":"object","properties":{"noteId":{"type":"string","maxLength":100}},
                       "required":["noteId"],"additionalProperties":false})"_json,
                   ToolKind::NeedsApproval, delete_note, describe_delete_note});
}

}  // namespace tuvo::assistant
