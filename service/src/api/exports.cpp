// Taking data out: the workspace export (lists, statuses, tasks; importable again) and the
// complete account export. Both are downloads ("Content-Disposition: attachment") with a name
// that carries the day.
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "app/settings.hpp"
#include "files/attachment_storage.hpp"
#include "http/content_disposition.hpp"
#include "records/account_document.hpp"
#include "records/workspace_document.hpp"
#include "store/account_export.hpp"
#include "store/attachments.hpp"
#include "store/database.hpp"
#include "store/notes.hpp"
#include "store/preferences.hpp"
#include "util/bounded_json.hpp"
#include "util/secret_box.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

// Both exports end here, so the two downloads share the same formatting and headers.
http::Response json_download(const nlohmann::json& document, const std::string& filename) {
  // The replace handler turns invalid UTF-8 in stored text into U+FFFD; the default handler would
  // throw, and a single bad byte in one task would make the whole export fail.
  auto response =
      http::Response::text(200, "application/json; charset=utf-8",
                           document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
  response.headers.set("Content-Disposition", http::attachment_disposition(filename));
  response.headers.set("Cache-Control", "no-store");
  return response;
}

// Reads through the caller's session, so the account export can run it inside its own read
// together with everything else it gathers.
nlohmann::json read_workspace(soci::session& sql, const std::string& user, const std::string& now) {
  store::Query q = store::select_tasks();
  q << " WHERE t.owner_id = " << q.text(user);
  return records::workspace_document(store::lists_of_owner(sql, user),
                                     store::statuses_of_owner(sql, user), store::read_tasks(sql, q),
                                     now);
}

records::AccountParts read_account(const Context& ctx, soci::session& sql, const std::string& now) {
  const std::string& user = ctx.user_id();
  records::AccountParts parts;
  parts.rows = store::account_rows(sql, user);
  parts.preferences = nlohmann::json::object();
  for (const auto& pref : store::list_preferences(sql, user)) {
    auto value = parse_bounded_json(pref.value_json);
    // A stored value that doesn't parse is exported as null, so its key still shows up and the
    // rest of the export goes on.
    parts.preferences[pref.key] = value.value ? std::move(*value.value) : nlohmann::json(nullptr);
  }
  parts.workspace = read_workspace(sql, user, now);
  parts.notes = store::notes_of_owner(sql, user);
  for (const auto& entry : parts.rows.attachments) {
    auto row = store::find_owned_attachment(sql, user, entry["id"].get<std::string>());
    // An attachment that the lookup doesn't find is left out, so attachment_urls can be shorter
    // than rows.attachments; don't pair the two by position.
    if (!row) continue;
    // Signing gets the row itself and must come before row->url is read below. The origin is put
    // in front so that the address works outside the app.
    ctx.deps().attachments.sign_addresses(*row, files::unix_now());
    parts.attachment_urls.push_back(ctx.deps().settings.public_origin + row->url);
  }
  // The feed address is stored sealed and is opened here for its owner; without a calendar object
  // or a sealed text, calendar_feed_url keeps its default.
  if (parts.rows.calendar.is_object() && parts.rows.calendar["feedUrlSealed"].is_string()) {
    parts.calendar_feed_url =
        ctx.deps().secrets.open(parts.rows.calendar["feedUrlSealed"].get<std::string>());
  }
  return parts;
}

http::Response export_workspace(Context& ctx) {
  const auto now = now_instant();
  const auto document = ctx.deps().db.read(
      [&](soci::session& sql) { return read_workspace(sql, ctx.user_id(), now); });
  // One instant serves the document and the name, so they can't disagree around midnight. Its
  // first ten characters are the day, as in "tuvo-workspace-2025-03-09.json".
  return json_download(document, "tuvo-workspace-" + now.substr(0, 10) + ".json");
}

http::Response export_account(Context& ctx) {
  const auto now = now_instant();
  auto parts = ctx.deps().db.read([&](soci::session& sql) { return read_account(ctx, sql, now); });
  return json_download(records::account_document(std::move(parts), now),
                       "tuvo-account-" + now.substr(0, 10) + ".json");
}

void register_routes(Router& router, Deps&) {
  router.get("/export.json", export_workspace);
  router.get("/account-export.json", export_account);
}

}  // namespace

TUVO_API_AREA(exports, register_routes);

}  // namespace tuvo::api
