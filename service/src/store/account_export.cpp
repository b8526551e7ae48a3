/*
 * Collects one user's rows from a series of tables and answers them as JSON under the keys of the
 * export. Each query passes through rows, which pairs the selected columns with a list of Column
 * entries by place and lets value_of convert each value according to its Kind. Queries meant to
 * give a single row go on through first_or_null, so a missing row becomes null, while the others
 * give an array that may be empty. Workspaces are read before their members, which are then nested
 * into them.
 */
#include "store/account_export.hpp"

#include <vector>

#include "util/bounded_json.hpp"

namespace tuvo::store {

namespace {

// Says what a value means in the answer, which can differ from the type the driver reports: a
// Boolean may arrive as the integer 0 or 1, and Json arrives as text.
enum class Kind { Text, Integer, Number, Boolean, Json };

// A Column is matched with the SELECT list by place, not by name, so both must be changed together
// or values end up under the wrong keys. A column without a kind counts as Text.
struct Column {
  const char* key;  // the key in the answer
  Kind kind = Kind::Text;
};

// SOCI throws when a value is fetched as a type that does not fit the reported one, so each
// reported type has its own fetch before the conversion. A fraction is cut off, 2.7 giving 2. Text
// goes through std::stoll, which throws if no number stands at its start, and types not handled
// here give 0.
long long integer_of(const soci::row& row, std::size_t i) {
  switch (row.get_properties(i).get_data_type()) {
    case soci::dt_integer:
      return row.get<int>(i);
    case soci::dt_long_long:
      return row.get<long long>(i);
    case soci::dt_unsigned_long_long:
      return static_cast<long long>(row.get<unsigned long long>(i));
    case soci::dt_double:
      return static_cast<long long>(row.get<double>(i));
    case soci::dt_string:
      return std::stoll(row.get<std::string>(i));
    default:
      return 0;
  }
}

nlohmann::json value_of(const soci::row& row, std::size_t i, Kind kind) {
  // The null test must come first, because fetching a null value as a plain type throws.
  if (row.get_indicator(i) == soci::i_null) return nullptr;
  switch (kind) {
    case Kind::Text:
      // A column listed as Text that the driver does not report as a string goes out as a whole
      // number.
      if (row.get_properties(i).get_data_type() != soci::dt_string) return integer_of(row, i);
      return row.get<std::string>(i);
    case Kind::Integer:
      return integer_of(row, i);
    case Kind::Number:
      // A driver may report a whole value such as 3 as an integer, so only a reported double is
      // fetched as one and the rest takes the integer path.
      if (row.get_properties(i).get_data_type() == soci::dt_double) return row.get<double>(i);
      return integer_of(row, i);
    case Kind::Boolean:
      return integer_of(row, i) != 0;
    case Kind::Json: {
      // Stored JSON is nested into the answer as a value. If parsing yields none, this one field
      // becomes null and the rest of the row is kept.
      auto parsed = parse_bounded_json(row.get<std::string>(i));
      return parsed.value ? std::move(*parsed.value) : nlohmann::json(nullptr);
    }
  }
  return nullptr;
}

// Runs `select` (one ":u" placeholder, the user) and answers its rows as objects.
nlohmann::json rows(soci::session& sql, const std::string& select, const std::string& user_id,
                    const std::vector<Column>& columns) {
  nlohmann::json out = nlohmann::json::array();
  // The rowset fetches while the loop advances and can be walked only once. SOCI binds user_id by
  // reference, so the string has to stay alive until the loop has ended.
  soci::rowset<soci::row> result = (sql.prepare << select, soci::use(user_id, "u"));
  for (const auto& row : result) {
    nlohmann::json object = nlohmann::json::object();
    // The loop ends at the shorter of the two, so a selected value without a Column is left out
    // without an error.
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
      object[columns[i].key] = value_of(row, i, columns[i].kind);
    }
    out.push_back(std::move(object));
  }
  return out;
}

// Rows after the first would be dropped, so this suits queries that give at most one row per user.
nlohmann::json first_or_null(nlohmann::json array) {
  return array.empty() ? nlohmann::json(nullptr) : std::move(array.front());
}

}  // namespace

// The queries run one after another on the caller's session, and no transaction is opened here;
// whether they see one common state depends on the session passed in. An unknown user does not end
// the function early: account becomes null and the other queries still run.
AccountRows account_rows(soci::session& sql, const std::string& user_id) {
  AccountRows out;
  // The CASE reduces the password hash to 0 or 1 inside the database, so hasPassword becomes a
  // boolean and the hash itself is not fetched.
  out.account = first_or_null(rows(
      sql,
      "SELECT id, email, display_name, avatar_url, bio, email_verified, marketing_opt_in,"
      " referral_code, CASE WHEN password_hash IS NULL THEN 0 ELSE 1 END, created_at, updated_at"
      " FROM users WHERE id = :u",
      user_id,
      {{"id"},
       {"email"},
       {"displayName"},
       {"avatarUrl"},
       {"bio"},
       {"emailVerified", Kind::Boolean},
       {"marketingOptIn", Kind::Boolean},
       {"referralCode"},
       {"hasPassword", Kind::Boolean},
       {"createdAt"},
       {"updatedAt"}}));
  // Rows created at the same instant are ordered by provider; the queries below use a second sort
  // key in the same way.
  out.identities = rows(sql,
                        "SELECT provider, subject, email, created_at FROM identities"
                        " WHERE user_id = :u ORDER BY created_at, provider",
                        user_id, {{"provider"}, {"subject"}, {"email"}, {"createdAt"}});
  out.sessions = rows(sql,
                      "SELECT id, created_at, last_seen_at, expires_at FROM sessions"
                      " WHERE user_id = :u ORDER BY created_at, id",
                      user_id, {{"id"}, {"createdAt"}, {"lastSeenAt"}, {"expiresAt"}});
  out.workspaces = rows(
      sql,
      "SELECT id, name, is_personal, icon_url, created_at, updated_at"
      " FROM workspaces WHERE owner_id = :u ORDER BY created_at, id",
      user_id,
      {{"id"}, {"name"}, {"isPersonal", Kind::Boolean}, {"iconUrl"}, {"createdAt"}, {"updatedAt"}});
  // One query fetches the members of all workspaces the user owns, with the same owner condition
  // as above, instead of one query per workspace.
  const auto members =
      rows(sql,
           "SELECT m.workspace_id, m.email, m.user_id, m.accepted, m.created_at"
           " FROM workspace_members m JOIN workspaces w ON w.id = m.workspace_id"
           " WHERE w.owner_id = :u ORDER BY m.created_at, m.email",
           user_id,
           {{"workspaceId"}, {"email"}, {"userId"}, {"accepted", Kind::Boolean}, {"createdAt"}});
  // Each workspace gets a "members" array, which stays empty if no row matches. Both ids are
  // converted as Text, so they compare as like types; a member keeps its own workspaceId in the
  // nested object.
  for (auto& workspace : out.workspaces) {
    workspace["members"] = nlohmann::json::array();
    for (const auto& member : members) {
      if (member["workspaceId"] == workspace["id"]) workspace["members"].push_back(member);
    }
  }
  // The position is a Number, so a fraction such as 1.5 survives; Integer would cut it to 1.
  out.task_types = rows(sql,
                        "SELECT id, name, color, best_time, position, created_at, updated_at"
                        " FROM task_types WHERE owner_id = :u ORDER BY position, created_at",
                        user_id,
                        {{"id"},
                         {"name"},
                         {"color"},
                         {"bestTime"},
                         {"position", Kind::Number},
                         {"createdAt"},
                         {"updatedAt"}});
  out.list_view_modes = rows(sql,
                             "SELECT list_id, view, updated_at FROM list_view_modes"
                             " WHERE user_id = :u ORDER BY list_id",
                             user_id, {{"listId"}, {"view"}, {"updatedAt"}});
  out.list_view_states = rows(sql,
                              "SELECT list_id, state, updated_at FROM list_view_states"
                              " WHERE user_id = :u ORDER BY list_id",
                              user_id, {{"listId"}, {"state", Kind::Json}, {"updatedAt"}});
  out.task_settings =
      first_or_null(rows(sql,
                         "SELECT time_zone, tz_offset, updated_at FROM"
                         " task_settings WHERE user_id = :u",
                         user_id, {{"timeZone"}, {"tzOffset", Kind::Integer}, {"updatedAt"}}));
  // Two keys differ from their columns here: file_name goes out as "filename" and storage_key as
  // "sha256". Only the matching order of both lists ties them together.
  out.attachments = rows(sql,
                         "SELECT id, task_id, file_name, mime_type, size_bytes, width, height,"
                         " storage_key, created_at FROM task_attachments WHERE owner_id = :u"
                         " ORDER BY created_at, id",
                         user_id,
                         {{"id"},
                          {"taskId"},
                          {"filename"},
                          {"mimeType"},
                          {"sizeBytes", Kind::Integer},
                          {"width", Kind::Integer},
                          {"height", Kind::Integer},
                          {"sha256"},
                          {"createdAt"}});
  // As Json, spans goes out as a nested value, not as a string holding JSON.
  out.time_entries = rows(sql,
                          "SELECT id, task_id, started_at, ended_at, seconds, source, capped,"
                          " spans, recorded_at FROM time_entries WHERE owner_id = :u"
                          " ORDER BY started_at, id",
                          user_id,
                          {{"id"},
                           {"taskId"},
                           {"startedAt"},
                           {"endedAt"},
                           {"seconds", Kind::Integer},
                           {"source"},
                           {"capped", Kind::Boolean},
                           {"spans", Kind::Json},
                           {"recordedAt"}});
  // The query has neither ORDER BY nor LIMIT, so it relies on there being one timer row per user.
  out.focus_timer = first_or_null(rows(sql,
                                       "SELECT session_id, task_id, task_title, state,"
                                       " segment_started_at, spans, updated_at FROM focus_timers"
                                       " WHERE user_id = :u",
                                       user_id,
                                       {{"sessionId"},
                                        {"taskId"},
                                        {"taskTitle"},
                                        {"state"},
                                        {"segmentStartedAt"},
                                        {"spans", Kind::Json},
                                        {"updatedAt"}}));
  out.calendar = first_or_null(rows(sql,
                                    "SELECT feed_url_sealed, workday_start_min, workday_end_min,"
                                    " tz_offset_minutes, updated_at FROM calendar_prefs"
                                    " WHERE user_id = :u",
                                    user_id,
                                    {{"feedUrlSealed"},
                                     {"workdayStartMin", Kind::Integer},
                                     {"workdayEndMin", Kind::Integer},
                                     {"tzOffsetMinutes", Kind::Integer},
                                     {"updatedAt"}}));
  return out;
}

}  // namespace tuvo::store
