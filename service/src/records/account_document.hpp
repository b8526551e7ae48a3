#pragma once
// The complete account export ("Download all my data"): every piece of personal data the service
// holds for the account, as one JSON document:
//
//   {"format": "tuvo-account", "version": 1, "exportedAt", "account", "identities", "sessions",
//    "preferences", "workspaces", "workspace" (the workspace export), "taskTypes", "listViews",
//    "taskSettings", "attachments", "notes", "timeEntries", "focusTimer", "calendar"}
//
// Secrets are left out: the password digest, session and e-mailed-link tokens. Attachments are
// listed with their SHA-256 and a signed address to fetch the file (valid as long as attachment
// addresses are); the private calendar feed address is given in the clear, as the person entered
// it. The workspace part can be imported again like a workspace export.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/account_export.hpp"
#include "store/notes.hpp"

namespace tuvo::records {

struct AccountParts {
  store::AccountRows rows;
  nlohmann::json preferences;  // key → value
  nlohmann::json workspace;    // records::workspace_document
  std::vector<store::NoteRow> notes;
  std::vector<std::string> attachment_urls;  // absolute, in the order of rows.attachments
  std::optional<std::string> calendar_feed_url;
};

nlohmann::json account_document(AccountParts parts, const std::string& exported_at);

}  // namespace tuvo::records
