#pragma once
// Reading the note endpoints' bodies and queries, with clear 400 answers.
#include <optional>
#include <string>

#include "api_core/context.hpp"
#include "commands/notes.hpp"
#include "store/notes.hpp"

namespace tuvo::api {

inline constexpr std::size_t kNoteBodyLimit = 8u << 20;

store::NoteFilter note_filter(const Context& ctx);
commands::NoteDraft note_draft(const nlohmann::json& body);
commands::NoteChanges note_changes(const nlohmann::json& body);
// A folder path named by `field`: normalized, and not the root.
std::string folder_path(const nlohmann::json& body, std::string_view field);
// `workspaceId`: a string, or null for the personal workspace; 400 when absent.
std::optional<std::string> workspace_field(const nlohmann::json& body);
// "?as=json": the download is wanted as {filename, mimeType, dataBase64} (for transports that
// carry text only).
bool download_as_json(const Context& ctx);

}  // namespace tuvo::api
