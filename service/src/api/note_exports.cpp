// Notes as files: one note as Markdown, every note as a ZIP of Markdown files in their folders.
// "?as=json" answers {filename, mimeType, dataBase64} instead, for transports that carry text only.
#include "api/note_input.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "commands/note_rows.hpp"
#include "domain/notes/note_text.hpp"
#include "files/zip_writer.hpp"
#include "http/content_disposition.hpp"
#include "store/database.hpp"
#include "store/notes.hpp"
#include "util/crypto.hpp"

namespace tuvo::api {

namespace {

http::Response download(const Context& ctx, const std::string& filename, std::string mime,
                        std::string bytes) {
  // The JSON form returns before the headers are set, since the file name and type travel in its
  // body. The bytes go through base64 because a JSON string must be valid Unicode text, which a
  // ZIP archive is not.
  if (download_as_json(ctx)) {
    return http::Response::json(
        {{"filename", filename}, {"mimeType", mime}, {"dataBase64", base64_encode(bytes)}});
  }
  auto response = http::Response::text(200, std::move(mime), std::move(bytes));
  response.headers.set("Content-Disposition", http::attachment_disposition(filename));
  // Asks browsers and proxies not to keep a copy of the user's notes.
  response.headers.set("Cache-Control", "no-store");
  return response;
}

http::Response export_note(Context& ctx) {
  const auto row = ctx.deps().db.read([&](soci::session& sql) {
    return commands::owned_note(sql, ctx.user_id(), ctx.param("id"));
  });
  const auto name = domain::notes::export_name(row.title) + ".md";
  return download(ctx, name, "text/markdown; charset=utf-8", row.content);
}

http::Response export_all(Context& ctx) {
  const auto rows = ctx.deps().db.read(
      [&](soci::session& sql) { return store::notes_of_owner(sql, ctx.user_id()); });
  std::vector<domain::notes::ExportItem> items;
  for (const auto& row : rows) items.push_back({row.folder, row.title});
  // Paths are worked out for the whole set in one call and matched to rows by index below, so
  // export_paths has to return one path per item in the order given. With no notes, an archive
  // without entries is still answered.
  const auto paths = domain::notes::export_paths(items);
  std::vector<files::ZipEntry> entries;
  for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back({paths[i], rows[i].content});
  return download(ctx, "Notes.zip", "application/zip", files::write_zip(entries));
}

void register_routes(Router& router, Deps&) {
  router.get("/notes/:id/export.md", export_note);
  // This path also has the shape of /notes/:id, registered in notes.cpp, so it depends on the
  // router preferring the literal segment.
  router.get("/notes/export.zip", export_all);
}

}  // namespace

TUVO_API_AREA(note_exports, register_routes);

}  // namespace tuvo::api
