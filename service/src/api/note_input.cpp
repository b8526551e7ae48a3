/*
 * Turns note bodies and query strings into the filter, draft and change records that the store and
 * the commands take, refusing bad values with an error that names the field. A draft and a set of
 * changes go through the same readers for title, content, folder and labels, so both keep the same
 * limits; a draft fills in empty values for absent fields, while changes leave them unset. Folder
 * paths are normalized before they are measured or passed on, so a filter and a saved folder use
 * one form. Nothing here touches the database or keeps state between calls.
 */
#include "api/note_input.hpp"
#include "api_core/context.hpp"

#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "commands/time_zone.hpp"
#include "domain/notes/note_text.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxTitle = 500;
// Counted in bytes, like the folder limit; titles and labels are counted in characters. The 8 MiB
// body limit leaves room for JSON escapes: 4,000,000 line breaks take 8,000,000 bytes as \n.
constexpr std::size_t kMaxContent = 4'000'000;
constexpr std::size_t kMaxFolder = 1000;
constexpr std::size_t kMaxLabel = 100;
constexpr std::size_t kMaxLabels = 100;

// The length is checked before the trim, so 499 letters and two trailing spaces count as 501 and
// are refused.
std::string title_of(const nlohmann::json& body) {
  auto title = optional_string(body, "title").value_or("");
  if (utf8_length(title) > kMaxTitle) {
    invalid_field("title", "A note title must be at most 500 characters.");
  }
  return std::string(trim(title));
}

std::string content_of(const nlohmann::json& body) {
  auto content = optional_string(body, "content").value_or("");
  if (content.size() > kMaxContent) invalid_field("content", "This note is too long to save.");
  return content;
}

std::string folder_of(const nlohmann::json& body) {
  const auto folder = nullable_string(body, "folder");
  // An absent folder and a null one both give the empty path, which is the root.
  const auto path = folder && *folder ? domain::notes::normalize_folder(**folder) : std::string();
  if (path.size() > kMaxFolder) invalid_field("folder", "A folder path is too long.");
  return path;
}

std::vector<std::string> labels_of(const nlohmann::json& value) {
  if (!value.is_array())
    invalid_field("contextTags", "\"contextTags\" must be an array of labels.");
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string()) {
      invalid_field("contextTags", "\"contextTags\" must be an array of labels.");
    }
    if (utf8_length(item.get_ref<const std::string&>()) > kMaxLabel) {
      invalid_field("contextTags", "A label must be at most 100 characters.");
    }
    out.push_back(item.get<std::string>());
  }
  // Checked after the loop, on the labels as sent: duplicates are kept and count towards the 100.
  // An empty array is accepted and gives no labels.
  if (out.size() > kMaxLabels) invalid_field("contextTags", "A note can have at most 100 labels.");
  return out;
}

}  // namespace

store::NoteFilter note_filter(const Context& ctx) {
  store::NoteFilter filter;
  filter.archived = query_bool(ctx, "archived", false);
  // A blank parameter means no filter, so "?label=" lists the same notes as leaving the label out.
  // Other values are returned untrimmed.
  const auto text = [&](std::string_view name) -> std::optional<std::string> {
    auto value = ctx.query(name);
    if (!value || trim(*value).empty()) return std::nullopt;
    return value;
  };
  if (auto folder = text("folder")) filter.folder = domain::notes::normalize_folder(*folder);
  filter.label = text("label");
  filter.text = text("q");
  return filter;
}

commands::NoteDraft note_draft(const nlohmann::json& body) {
  commands::NoteDraft draft;
  draft.title = title_of(body);
  draft.content = content_of(body);
  draft.folder = folder_of(body);
  // Null labels are accepted here as if absent; in note_changes a null reaches labels_of and is
  // refused.
  if (body.contains("contextTags") && !body["contextTags"].is_null()) {
    draft.labels = labels_of(body["contextTags"]);
  }
  if (auto workspace = nullable_string(body, "workspaceId")) draft.workspace_id = *workspace;
  return draft;
}

// Presence of the key is what marks a change to title, content, folder or labels. A body of
// {"folder": null} therefore moves the note to the root, while {} leaves its folder alone.
commands::NoteChanges note_changes(const nlohmann::json& body) {
  commands::NoteChanges changes;
  if (body.contains("title")) changes.title = title_of(body);
  if (body.contains("content")) changes.content = content_of(body);
  if (body.contains("folder")) changes.folder = folder_of(body);
  if (body.contains("contextTags")) changes.labels = labels_of(body["contextTags"]);
  changes.is_archived = optional_bool(body, "isArchived");
  if (const auto it = body.find("baseVersion"); it != body.end() && !it->is_null()) {
    // A number written with a fraction is refused even when whole: 3 passes, 3.0 does not.
    if (!it->is_number_integer()) invalid_field("baseVersion", "\"baseVersion\" must be a number.");
    changes.base_version = it->get<long long>();
  }
  return changes;
}

// The emptiness test follows normalizing, so a path that reduces to the root is caught too. The
// folder rename, archive and delete endpoints rely on this to keep from acting on the whole vault.
std::string folder_path(const nlohmann::json& body, std::string_view field) {
  auto path = domain::notes::normalize_folder(require_string(body, field));
  if (path.empty()) {
    std::string message = "\"";
    message.append(field).append("\" must name a folder.");
    invalid_field(field, message);
  }
  if (path.size() > kMaxFolder) invalid_field(field, "A folder path is too long.");
  return path;
}

std::optional<std::string> workspace_field(const nlohmann::json& body) {
  const auto value = nullable_string(body, "workspaceId");
  if (!value) {
    throw http::ApiError::bad_request("MISSING_FIELD", "\"workspaceId\" is required.",
                                      {{"field", "workspaceId"}});
  }
  return *value;
}

// An absent parameter compares unequal to "json", so the plain file is the default. The match is
// case-sensitive.
bool download_as_json(const Context& ctx) { return ctx.query("as") == "json"; }

}  // namespace tuvo::api
