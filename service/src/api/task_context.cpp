/*
 * Turns the ids, query values and headers of a request into rows the user owns, checked values and
 * a time zone, or throws the matching API error. The lookups and zone_for_schedule work in the
 * session the caller passes, so they join its transaction, while ensure_default_statuses and
 * zone_for_read open their own. Zones and offsets seen on requests are stored in the user's task
 * settings, where later calls without them find a fallback. The set of seeded users is the one
 * piece of state shared between requests, and a mutex guards it.
 */
#include "api/task_context.hpp"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <unordered_set>

#include "domain/forest.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "store/goals.hpp"
#include "store/task_settings.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

// Being noreturn lets query_bool end on this call without a return value.
[[noreturn]] void bad_query(std::string_view name, const std::string& message) {
  throw http::ApiError::bad_request("INVALID_QUERY", message, nlohmann::json{{"field", name}});
}

// Users whose default statuses exist, so the check costs nothing after the first request.
std::mutex seeded_mutex;
// Ids are added but not removed, and a new process starts with an empty set; the stored
// statuses_seeded flag then decides.
std::unordered_set<std::string> seeded_users;

}  // namespace

// The search takes the user id too, so another user's list and an unknown id give the same 404.
store::ListRow owned_list(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto list = store::find_list(sql, user_id, id);
  if (!list) throw http::ApiError::not_found("List not found.");
  return std::move(*list);
}

// Ownership is settled first, so another user's folder answers 404 and not the folder error.
store::ListRow task_list(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto list = owned_list(sql, user_id, id);
  if (list.is_folder) {
    throw http::ApiError::bad_request("FOLDER_HOLDS_NO_TASKS",
                                      "A folder holds no tasks of its own; pick one of its lists.",
                                      nlohmann::json{{"field", "listId"}});
  }
  return list;
}

std::string owned_goal_id(soci::session& sql, const std::string& user_id, const std::string& id) {
  if (!store::find_goal(sql, user_id, id)) throw http::ApiError::not_found("Goal not found.");
  return id;
}

store::TaskRead owned_task(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto task = store::find_task(sql, user_id, id);
  if (!task) throw http::ApiError::not_found("Task not found.");
  return std::move(*task);
}

store::StatusRow owned_status(soci::session& sql, const std::string& user_id,
                              const std::string& id) {
  auto status = store::find_status(sql, user_id, id);
  if (!status) throw http::ApiError::not_found("Status not found.");
  return std::move(*status);
}

// Filled by position: keep this order in step with the fields of StatusInfo, since swapped text
// fields could still compile.
domain::StatusInfo status_info(const store::StatusRow& row) {
  return domain::StatusInfo{row.id,    row.name,         row.list_id,      row.position,
                            row.color, row.is_completed, row.canonical_key};
}

std::vector<domain::StatusInfo> status_infos(const std::vector<store::StatusRow>& rows) {
  std::vector<domain::StatusInfo> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(status_info(row));
  return out;
}

std::string status_on_board(const std::vector<store::StatusRow>& all,
                            const store::StatusRow& status,
                            const std::optional<std::string>& list_id) {
  const auto infos = status_infos(all);
  std::vector<domain::StatusInfo> chosen;
  for (const auto& s : infos) {
    if (list_id && s.listId == list_id) chosen.push_back(s);
  }
  // A single status of its own is enough to keep the global ones off a list's board.
  if (chosen.empty()) {
    for (const auto& s : infos) {
      if (!s.listId) chosen.push_back(s);
    }
  }
  if (std::any_of(chosen.begin(), chosen.end(),
                  [&](const domain::StatusInfo& s) { return s.id == status.id; })) {
    return status.id;
  }
  // Meaning is judged over every known status, so an unkeyed "To Do" of the list matches the
  // global "To Do" that carries a key.
  const domain::StatusKeyer keyer{infos};
  const auto key = keyer.keyOf(status_info(status));
  for (const auto& s : domain::unifyStatuses(chosen, domain::StatusKeyer{chosen})) {
    if (keyer.keyOf(s) == key) return s.id;
  }
  // Second pass over the board as it was before unifyStatuses, for a match that is not among the
  // statuses it returned.
  for (const auto& s : chosen) {
    if (keyer.keyOf(s) == key) return s.id;
  }
  return status.id;
}

// The mutex is not held during the database write, so two first requests of one user can both get
// past the set; the flag is therefore checked again inside the transaction.
void ensure_default_statuses(Context& ctx) {
  const std::string& user = ctx.user_id();
  {
    std::lock_guard lock(seeded_mutex);
    if (seeded_users.count(user)) return;
  }
  ctx.deps().db.write([&](soci::session& sql) {
    // Leaves only the lambda: the user is still added to the set below.
    if (store::task_settings(sql, user).statuses_seeded) return;
    const std::string now = now_instant();
    struct Default {
      const char* name;
      const char* key;
      const char* color;
      bool completed;
    };
    static constexpr Default kDefaults[] = {{"To Do", "todo", "#8e8e93", false},
                                            {"In Progress", "in_progress", "#5b8def", false},
                                            {"Done", "done", "#34c759", true}};
    // A user who already has statuses gets no defaults but is marked all the same. Once marked,
    // deleting every status does not bring the defaults back.
    if (store::statuses_of_owner(sql, user).empty()) {
      double position = 0;
      for (const auto& d : kDefaults) {
        store::insert_status(
            sql, store::StatusRow{new_uuid(), user, std::nullopt, d.name, position++,
                                  std::string(d.color), d.completed, std::string(d.key), now, now});
      }
    }
    store::mark_statuses_seeded(sql, user, now);
  });
  // Reached only when the write did not throw, so a failed seeding is tried again on the next
  // request.
  std::lock_guard lock(seeded_mutex);
  seeded_users.insert(user);
}

// An empty value counts as absent. Matching is case-sensitive, so "True" is a 400.
bool query_bool(const Context& ctx, std::string_view name, bool fallback) {
  const auto value = ctx.query(name);
  if (!value || value->empty()) return fallback;
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  bad_query(name, "\"" + std::string(name) + "\" must be true or false.");
}

std::optional<int> query_tz_offset(const Context& ctx) {
  const auto value = ctx.query("tzOffset");
  if (!value || value->empty()) return std::nullopt;
  int minutes = 0;
  const auto* end = value->data() + value->size();
  // The whole text must be a number: "60min" stops before `end`, "+60" fails because from_chars
  // takes no plus sign, and a value too large for int sets `ec`. "-120" passes and means two hours
  // ahead of UTC. The message repeats the limits as text, so keep it in step with the constants.
  const auto [ptr, ec] = std::from_chars(value->data(), end, minutes);
  if (ec != std::errc{} || ptr != end || minutes < domain::kMinTzOffset ||
      minutes > domain::kMaxTzOffset) {
    bad_query("tzOffset",
              "\"tzOffset\" must be the minutes between UTC and local time, from -840 to 720.");
  }
  return minutes;
}

// An unknown zone is ignored rather than refused. The name comes from the parsed Zone, not the raw
// header, and that is the form compared and stored.
std::optional<std::string> header_time_zone(const Context& ctx) {
  const auto header = ctx.request().header(kTimeZoneHeader);
  if (!header) return std::nullopt;
  const auto zone = domain::Zone::named(*header);
  if (!zone) return std::nullopt;
  return zone->name();
}

domain::Zone zone_for_read(Context& ctx, std::optional<int> tz_offset) {
  auto& db = ctx.deps().db;
  const auto header = header_time_zone(ctx);
  const auto settings =
      db.read([&](soci::session& sql) { return store::task_settings(sql, ctx.user_id()); });
  // A missing header or offset is never new, so it can't overwrite a stored one, and a request
  // that brings nothing new opens no write transaction.
  const bool new_zone = header && header != settings.time_zone;
  const bool new_offset = tz_offset && tz_offset != settings.tz_offset;
  if (new_zone || new_offset) {
    db.write([&](soci::session& sql) {
      const std::string now = now_instant();
      if (new_zone) store::remember_time_zone(sql, ctx.user_id(), *header, now);
      if (new_offset) store::remember_tz_offset(sql, ctx.user_id(), *tz_offset, now);
    });
  }
  // `settings` was read before the write and may hold the old zone, so the header goes first.
  return domain::zoneForRead(tz_offset, header ? header : settings.time_zone, domain::nowInstant());
}

// May write through `sql`, so the caller's transaction must allow writes. It takes no offset from
// the request and passes on the stored one.
domain::Zone zone_for_schedule(Context& ctx, soci::session& sql) {
  const auto header = header_time_zone(ctx);
  const auto settings = store::task_settings(sql, ctx.user_id());
  if (header && header != settings.time_zone) {
    store::remember_time_zone(sql, ctx.user_id(), *header, now_instant());
  }
  return domain::zoneForSchedule(header ? header : settings.time_zone, settings.tz_offset);
}

// Works only on the rows given, without a query, so pass all of the owner's lists: with B under A
// and C under B, root A yields all three.
std::vector<std::string> nested_list_ids(const std::vector<store::ListRow>& lists,
                                         const std::string& root) {
  std::vector<domain::ForestRow> rows;
  rows.reserve(lists.size());
  for (const auto& l : lists) rows.push_back({l.id, l.parent_id, l.position, l.created_at, true});
  return domain::subtreeIds(rows, root);
}

}  // namespace tuvo::api
