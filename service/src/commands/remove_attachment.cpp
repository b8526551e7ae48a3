/*
 * Deletes an attachment row once it is found to be the user's, then clears files no longer in use.
 * The cleanup comes after the write has returned, because it opens a write of its own and must see
 * the row gone.
 */
#include "commands/remove_attachment.hpp"

#include "commands/remove_unreferenced_files.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/attachments.hpp"
#include "store/database.hpp"

namespace tuvo::api {

void remove_attachment(Context& ctx, const std::string& attachment_id) {
  auto& deps = ctx.deps();
  deps.db.write([&](soci::session& sql) {
    if (!store::find_owned_attachment(sql, ctx.user_id(), attachment_id)) {
      throw http::ApiError::not_found("Attachment not found.");
    }
    store::delete_attachment(sql, ctx.user_id(), attachment_id);
  });
  remove_unreferenced_files(deps.db, deps.attachments);
  ctx.publish(events::scope::tasks);
}

}  // namespace tuvo::api
