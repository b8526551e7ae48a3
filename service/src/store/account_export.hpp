#pragma once
// The reads of the complete account export that no other part of the service makes: the account
// row (without its password digest), sign-in identities and sessions (without their secrets),
// workspaces and their members, task types, per-list view settings, task settings, attachments,
// tracked time, the focus timer and the calendar settings. Each answers rows as JSON objects with
// the record keys the interface knows (camel case); an absent row is null.
#include <optional>
#include <string>

#include <soci/soci.h>
#include <nlohmann/json.hpp>

namespace tuvo::store {

struct AccountRows {
  nlohmann::json account;  // object
  nlohmann::json identities;
  nlohmann::json sessions;
  nlohmann::json workspaces;  // each with its "members"
  nlohmann::json task_types;
  nlohmann::json list_view_modes;
  nlohmann::json list_view_states;
  nlohmann::json task_settings;  // object or null
  nlohmann::json attachments;    // without addresses
  nlohmann::json time_entries;
  nlohmann::json focus_timer;  // object or null
  nlohmann::json calendar;     // object or null; `feedUrlSealed` as stored
};

AccountRows account_rows(soci::session& sql, const std::string& user_id);

}  // namespace tuvo::store
