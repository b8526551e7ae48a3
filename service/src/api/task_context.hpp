#pragma once
// Shared by the task area's handlers: finding the signed-in user's own records (anything else is
// 404, so ids of other accounts reveal nothing), the time zone of a request, query parameters, and
// the default statuses a new account starts with.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "api_core/context.hpp"
#include "domain/statuses.hpp"
#include "domain/zone.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/tasks.hpp"

namespace tuvo::api {

// The request header carrying the client's IANA zone ("Europe/Berlin"); optional.
inline constexpr std::string_view kTimeZoneHeader = "x-time-zone";

store::ListRow owned_list(soci::session& sql, const std::string& user_id, const std::string& id);
// A list that may hold tasks: owned and not a folder (400 for a folder).
store::ListRow task_list(soci::session& sql, const std::string& user_id, const std::string& id);
// The id of one of the user's goals (404 otherwise).
std::string owned_goal_id(soci::session& sql, const std::string& user_id, const std::string& id);
store::TaskRead owned_task(soci::session& sql, const std::string& user_id, const std::string& id);
store::StatusRow owned_status(soci::session& sql, const std::string& user_id,
                              const std::string& id);

domain::StatusInfo status_info(const store::StatusRow& row);
std::vector<domain::StatusInfo> status_infos(const std::vector<store::StatusRow>& rows);

// The status a task in `list_id` should carry when given `status`: the status itself when it is
// on that list's board, else the status of that board with the same meaning, else itself.
std::string status_on_board(const std::vector<store::StatusRow>& all,
                            const store::StatusRow& status,
                            const std::optional<std::string>& list_id);

// Creates the default global statuses ("To Do", "In Progress", "Done") the first time a user's
// statuses are needed. Runs its own write transaction: call it outside any other.
void ensure_default_statuses(Context& ctx);

// Query parameters: "true"/"1" and "false"/"0"; `fallback` when absent; 400 otherwise.
bool query_bool(const Context& ctx, std::string_view name, bool fallback);
// `tzOffset` in minutes (UTC minus local), within UTC-12 to UTC+14; 400 otherwise.
std::optional<int> query_tz_offset(const Context& ctx);
// The client's IANA zone from the header, when it names a known zone.
std::optional<std::string> header_time_zone(const Context& ctx);

// The zone of a day-based read (see domain::zoneForRead), remembering a new header zone or offset
// for the user's later scheduling. Runs its own transactions.
domain::Zone zone_for_read(Context& ctx, std::optional<int> tz_offset);
// The zone for scheduling a recurring task's next occurrence, read inside the caller's
// transaction; remembers a new header zone.
domain::Zone zone_for_schedule(Context& ctx, soci::session& sql);

// The ids of a list and all its nested lists, in display order (from the owner's lists).
std::vector<std::string> nested_list_ids(const std::vector<store::ListRow>& lists,
                                         const std::string& root);

}  // namespace tuvo::api
