// Attachments: uploading a file to a task, a task's attachments, removing one, and the files
// themselves. The file addresses are public routes whose signed token is the permission (see
// files/attachment_storage.hpp): the desktop's web view and the system browser load them without
// the session cookie. A file is served with the type its bytes proved at upload, never sniffed,
// in a sandbox that runs no script.
#include "store/attachments.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/json_writer.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/add_attachment.hpp"
#include "commands/remove_attachment.hpp"
#include "commands/time_zone.hpp"
#include "domain/attachment_files.hpp"
#include "files/attachment_storage.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "util/log.hpp"

namespace tuvo::api {

namespace {

constexpr long long kMaxImageEdge = 1000000;
// 365 days is 31536000 seconds, the longest a browser may be told to keep a file.
constexpr files::SignedLinks::Seconds kMaxCacheSeconds = 365LL * 24 * 3600;

// Missing and null both count as not given. The view points into `body`, so the body has to
// outlive whatever uses it.
std::optional<std::string_view> string_field(const nlohmann::json& body, std::string_view name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) invalid_field(name, "\"" + std::string(name) + "\" must be a string.");
  return std::string_view(it->get_ref<const std::string&>());
}

std::optional<long long> pixel_size(const nlohmann::json& body, std::string_view name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // The type is tested first because get() throws on a value that is not a number. Both ends are
  // allowed: 1 and 1000000 pass, while 0, 1000001 and 12.5 are refused.
  if (!it->is_number_integer() || it->get<long long>() < 1 ||
      it->get<long long>() > kMaxImageEdge) {
    invalid_field(name, "\"" + std::string(name) + "\" must be a whole number of pixels.");
  }
  return it->get<long long>();
}

AttachmentUpload read_upload(const nlohmann::json& body) {
  // The result is dropped; the call refuses a body without the file's data, which is what lets the
  // next lines dereference the optional.
  require_string(body, "dataBase64");
  AttachmentUpload upload;
  upload.data = *string_field(body, "dataBase64");
  // A missing type becomes empty text, while the file name and the preview fields stay unset when
  // they are not given.
  upload.mime_type = string_field(body, "mimeType").value_or("");
  upload.file_name = string_field(body, "filename");
  upload.thumb_data = string_field(body, "thumbnailBase64");
  upload.thumb_mime_type = string_field(body, "thumbMimeType");
  upload.width = pixel_size(body, "width");
  upload.height = pixel_size(body, "height");
  return upload;
}

// Takes the row by mutable reference because signing works on the row itself, and it has to happen
// before the fields are written out. The addresses are signed at the current time for each answer.
std::string attachment_json(store::AttachmentRow& row, const Context& ctx) {
  ctx.deps().attachments.sign_addresses(row, files::unix_now());
  JsonWriter out(512);
  out.begin_object();
  records::write_fields(out, records::attachment_description(), row);
  out.end_object();
  return out.take();
}

http::Response upload(Context& ctx) {
  auto row = add_attachment(ctx, ctx.param("id"), read_upload(ctx.body()));
  return json_text(attachment_json(row, ctx), 201);
}

http::Response list(Context& ctx) {
  auto rows = ctx.deps().db.read([&](soci::session& sql) {
    // Called for its ownership check, not its result: someone else's task should be refused and
    // not look like a task without attachments.
    reads::owned_task(sql, ctx.user_id(), ctx.param("id"));
    return store::attachments_of_task(sql, ctx.user_id(), ctx.param("id"));
  });
  std::string out = "[";
  // A length above 1 means a record already follows the bracket, so a comma is due. Two records
  // give [{..},{..}] and no records give [].
  for (auto& row : rows) out += (out.size() > 1 ? "," : "") + attachment_json(row, ctx);
  return json_text(out + "]");
}

http::Response remove(Context& ctx) {
  remove_attachment(ctx, ctx.param("id"));
  return http::Response::ok();
}

// The bytes of one variant, with headers that keep a browser from running anything in them.
http::Response file_response(const store::AttachmentRow& row, files::FileVariant variant,
                             const Context& ctx, files::SignedLinks::Seconds expires) {
  // Without a stored preview the thumbnail address serves the full file. Key and type both follow
  // this one flag, so they describe the same bytes; a row with a preview key must also carry the
  // preview's type.
  const bool thumb = variant == files::FileVariant::Thumb && row.thumb_key;
  const auto& key = thumb ? *row.thumb_key : row.storage_key;
  const auto& type = thumb ? *row.thumb_mime_type : row.mime_type;
  // A type that maps to no known kind is handled as a zip for the disposition and the policy,
  // while Content-Type still carries the row's own type.
  const auto kind = domain::kind_of_mime_type(type).value_or(domain::FileKind::Zip);
  http::Response r;
  // The storage key serves as the tag, so a browser holding a matching tag already has that stored
  // file and its blob need not be read. The comparison is exact: a header listing several tags
  // does not match and gets the whole body.
  const auto etag = "\"" + key + "\"";
  if (ctx.request().header("if-none-match") == etag) {
    r.status = 304;
  } else {
    auto bytes = ctx.deps().attachments.blobs().read(key);
    // The log names the attachment, while the caller gets the same 404 as for a bad link.
    if (!bytes) {
      log_error("attachment " + row.id + ": its stored file is missing");
      throw http::ApiError::not_found("File not found.");
    }
    r.body = std::move(*bytes);
    r.headers.set("Content-Type", type);
    r.headers.set("Content-Disposition", domain::content_disposition(kind, row.file_name));
  }
  // From here on the headers go out with the 304 as well as with the full answer.
  r.headers.set("ETag", etag);
  r.headers.set("X-Content-Type-Options", "nosniff");
  r.headers.set("Content-Security-Policy", std::string(domain::served_file_policy(kind)));
  r.headers.set("Referrer-Policy", "no-referrer");
  // The browser's copy lasts no longer than the link: with 600 seconds left max-age is 600, and
  // with two years left it is cut to 31536000. serve has already refused expired links.
  const auto max_age = std::min(expires - files::unix_now(), kMaxCacheSeconds);
  r.headers.set("Cache-Control", "private, max-age=" + std::to_string(max_age) + ", immutable");
  return r;
}

http::Response serve(Context& ctx, files::FileVariant variant) {
  const auto token = ctx.query("token").value_or("");
  const auto now = files::unix_now();
  // Judged from the token alone, so the answer tells nothing about which attachments exist.
  const auto expires = files::SignedLinks::expiry(token);
  // A link expiring at this very second counts as expired. A token whose expiry cannot be read
  // passes this point and is left to the address check below.
  if (expires && *expires <= now) {
    throw http::ApiError(403, "LINK_EXPIRED",
                         "This file link has expired. Open the task again for a fresh one.");
  }
  // Looked up by id alone, without a user, since this public route may have no session.
  const auto row = ctx.deps().db.read(
      [&](soci::session& sql) { return store::find_attachment(sql, ctx.param("id")); });
  const auto& storage = ctx.deps().attachments;
  // A missing attachment and a token that does not fit give the same 404, so the answer does not
  // reveal which ids exist. The row is tested first because the check dereferences it.
  if (!row ||
      storage.check_address(*row, variant, token, now) != files::SignedLinks::Check::Valid) {
    throw http::ApiError::not_found("File not found.");
  }
  return file_response(*row, variant, ctx, *expires);
}

http::Response serve_file(Context& ctx) { return serve(ctx, files::FileVariant::Full); }
http::Response serve_thumb(Context& ctx) { return serve(ctx, files::FileVariant::Thumb); }

void register_routes(Router& router, Deps& deps) {
  const std::size_t max_file = deps.attachments.limits().max_file_bytes;
  // The data URLs of the file and its preview, and the other fields.
  const std::size_t body_limit = (max_file + kMaxPreviewBytes) / 3 * 4 + 64 * 1024;
  router.post("/tasks/:id/attachments", upload)
      .body_limit(body_limit)
      .too_large_message(file_too_large_message(max_file))
      .returns("Attachment");
  router.get("/tasks/:id/attachments", list).returns_list("Attachment");
  router.del("/attachments/:id", remove);
  router.get("/attachments/:id/file", serve_file).public_route();
  router.get("/attachments/:id/thumb", serve_thumb).public_route();
}

}  // namespace

TUVO_API_AREA(attachments, register_routes);

}  // namespace tuvo::api
