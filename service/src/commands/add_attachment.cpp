/*
 * Checks an uploaded file and its optional preview, puts the bytes in blob storage and then
 * records the rows that point at them. Size and type checks run before the storage lock is taken;
 * the lock then covers the puts, the database write and the clean-up after a failed write. An
 * unusable preview is dropped without failing the upload, while a problem with the file itself
 * ends the request.
 */
#include "commands/add_attachment.hpp"

#include <cstdio>

#include "api_core/query_params.hpp"
#include "commands/time_zone.hpp"
#include "domain/attachment_files.hpp"
#include "events/events.hpp"
#include "files/attachment_storage.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

// Carries the limit in bytes beside the readable message, so a client need not parse the text.
[[noreturn]] void too_large(std::size_t limit) {
  throw http::ApiError(413, "FILE_TOO_LARGE", file_too_large_message(limit),
                       nlohmann::json{{"limit", limit}});
}

// Holds decoded bytes with the type found in those bytes.
struct Preview {
  std::string bytes;
  std::string mime_type;
};

// A preview is only a convenience: one that is not a small raster image is left out, and the
// full file serves as the preview.
std::optional<Preview> usable_preview(const AttachmentUpload& upload) {
  if (!upload.thumb_data) return std::nullopt;
  // Tested before decoding so that an oversized string costs no decoding work. The two spare bytes
  // are as many as base64 padding can account for; the exact size is tested after decoding.
  if (domain::data_url_decoded_size(*upload.thumb_data) > kMaxPreviewBytes + 2) return std::nullopt;
  auto decoded = domain::decode_data_url(*upload.thumb_data);
  if (!decoded || decoded->bytes.empty() || decoded->bytes.size() > kMaxPreviewBytes) {
    return std::nullopt;
  }
  // The kind is read from the bytes, and the client's thumb_mime_type is not consulted.
  const auto kind = domain::sniff_file_kind(decoded->bytes);
  using domain::FileKind;
  if (!kind || (*kind != FileKind::Webp && *kind != FileKind::Jpeg && *kind != FileKind::Png &&
                *kind != FileKind::Gif)) {
    return std::nullopt;
  }
  return Preview{std::move(decoded->bytes), std::string(domain::kind_mime_type(*kind))};
}

}  // namespace

std::string file_too_large_message(std::size_t limit) {
  const double mb = static_cast<double>(limit) / (1024.0 * 1024.0);
  char size[48];
  // Limits below one megabyte are shown in whole kilobytes: 26214400 gives "25 MB", while 524288
  // is 0.5 MB and gives "512 KB".
  if (mb >= 1) {
    std::snprintf(size, sizeof size, "%.3g MB", mb);
  } else {
    std::snprintf(size, sizeof size, "%zu KB", limit / 1024);
  }
  return std::string("This file is too large: attachments can be at most ") + size + ".";
}

store::AttachmentRow add_attachment(Context& ctx, const std::string& task_id,
                                    const AttachmentUpload& upload) {
  auto& deps = ctx.deps();
  const auto& storage = deps.attachments;
  const std::size_t limit = storage.limits().max_file_bytes;
  const std::string& user = ctx.user_id();
  // Refuses a task the user does not own before any decoding is done.
  deps.db.read([&](soci::session& sql) { reads::owned_task(sql, user, task_id); });

  // Same two-step size test as for previews: a rough one with two bytes of slack here, the exact
  // one once the bytes are decoded.
  if (domain::data_url_decoded_size(upload.data) > limit + 2) too_large(limit);
  auto file = domain::decode_data_url(upload.data);
  if (!file) invalid_field("dataBase64", "\"dataBase64\" must be the file as a base64 data URL.");
  if (file->bytes.empty()) invalid_field("dataBase64", "The file is empty.");
  if (file->bytes.size() > limit) too_large(limit);

  const auto name = upload.file_name.value_or(std::string_view());
  // Weighs the declared type, the data URL's type, the name and the bytes together. The resulting
  // kind, not the client's type string, decides the stored MIME type and is used in forming the
  // stored name.
  const auto checked =
      domain::check_attachment_file(upload.mime_type, file->mime_type, name, file->bytes);
  if (checked.outcome == domain::FileCheck::NotAllowed) {
    throw http::ApiError(415, "FILE_TYPE_NOT_ALLOWED",
                         "Only images, PDF documents and ZIP archives can be attached.");
  }
  if (checked.outcome == domain::FileCheck::Mismatch) {
    throw http::ApiError(415, "FILE_TYPE_MISMATCH",
                         "This file's contents are not the kind of file its type says.");
  }
  const auto preview = usable_preview(upload);

  store::AttachmentRow row;
  row.id = new_uuid();
  row.task_id = task_id;
  row.owner_id = user;
  row.file_name = domain::attachment_file_name(name, checked.kind);
  row.mime_type = std::string(domain::kind_mime_type(checked.kind));
  row.size_bytes = static_cast<long long>(file->bytes.size());
  row.width = upload.width;
  row.height = upload.height;
  row.created_at = now_instant();

  // Held until the function returns or throws. Other code that takes this lock therefore cannot
  // run between storing the bytes and recording them, when the blobs may have no row yet.
  const std::lock_guard lock(storage.write_lock());
  row.storage_key = storage.blobs().put(file->bytes);
  if (preview) {
    row.thumb_key = storage.blobs().put(preview->bytes);
    row.thumb_mime_type = preview->mime_type;
  }
  try {
    deps.db.write([&](soci::session& sql) {
      reads::owned_task(sql, user, task_id);  // the task may have gone meanwhile
      store::remember_file(sql, row.storage_key, row.size_bytes, row.created_at);
      if (row.thumb_key) {
        store::remember_file(sql, *row.thumb_key, static_cast<long long>(preview->bytes.size()),
                             row.created_at);
      }
      store::insert_attachment(sql, row);
    });
  } catch (...) {
    // Bytes no row knows about are removed at once (still under the lock).
    for (const auto* key : {&row.storage_key, row.thumb_key ? &*row.thumb_key : nullptr}) {
      if (key == nullptr) continue;
      // Blobs are kept by their hash, so identical bytes may already serve another attachment. A
      // key that still has a record must stay, or that attachment would lose its content.
      const bool known =
          deps.db.read([&](soci::session& sql) { return store::file_known(sql, *key); });
      if (!known) storage.blobs().remove(*key);
    }
    throw;
  }
  ctx.publish(events::scope::tasks);
  return row;
}

}  // namespace tuvo::api
