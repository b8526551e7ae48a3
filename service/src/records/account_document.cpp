/*
 * Assembles the account export from parts read beforehand, adjusting the attachments, calendar and
 * notes before everything goes into one object.
 */
#include "records/account_document.hpp"

#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "records/workspace_document.hpp"

namespace tuvo::records {

nlohmann::json account_document(AccountParts parts, const std::string& exported_at) {
  auto& rows = parts.rows;
  // Addresses are paired with attachments by position; if there are fewer addresses, the remaining
  // attachments get no "url".
  for (std::size_t i = 0; i < rows.attachments.size() && i < parts.attachment_urls.size(); ++i) {
    rows.attachments[i]["url"] = parts.attachment_urls[i];
  }
  // An account without a calendar object keeps its value as it is. Otherwise the sealed field
  // gives way to the readable address, or to null if there is none.
  if (rows.calendar.is_object()) {
    rows.calendar.erase("feedUrlSealed");
    rows.calendar["feedUrl"] =
        parts.calendar_feed_url ? nlohmann::json(*parts.calendar_feed_url) : nullptr;
  }
  nlohmann::json notes = nlohmann::json::array();
  for (const auto& note : parts.notes) {
    // Uses the shared note description and then takes out the fields the export does not carry;
    // erasing an absent key does nothing.
    auto entry = to_json(note_description(), note);
    entry.erase("access");
    entry.erase("shared");
    entry.erase("sharedBy");
    entry.erase("excerpt");
    notes.push_back(std::move(entry));
  }
  // `parts` was taken by value, so its contents can be moved out here; nothing may read them after
  // this.
  return {
      {"format", kAccountFormat},
      {"version", 1},
      {"exportedAt", exported_at},
      {"account", std::move(rows.account)},
      {"identities", std::move(rows.identities)},
      {"sessions", std::move(rows.sessions)},
      {"preferences", std::move(parts.preferences)},
      {"workspaces", std::move(rows.workspaces)},
      {"workspace", std::move(parts.workspace)},
      {"taskTypes", std::move(rows.task_types)},
      {"listViews",
       {{"modes", std::move(rows.list_view_modes)}, {"states", std::move(rows.list_view_states)}}},
      {"taskSettings", std::move(rows.task_settings)},
      {"attachments", std::move(rows.attachments)},
      {"notes", std::move(notes)},
      {"timeEntries", std::move(rows.time_entries)},
      {"focusTimer", std::move(rows.focus_timer)},
      {"calendar", std::move(rows.calendar)}};
}

}  // namespace tuvo::records
