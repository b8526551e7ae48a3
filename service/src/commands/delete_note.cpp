/*
 * Deletes one note after owned_note has checked it for this user, and publishes notes once the
 * write has returned.
 */
#include "commands/note_rows.hpp"
#include "commands/notes.hpp"
#include "events/events.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

void delete_note(api::Context& ctx, const std::string& id) {
  ctx.deps().db.write([&](soci::session& sql) {
    owned_note(sql, ctx.user_id(), id);
    store::delete_note(sql, ctx.user_id(), id);
  });
  ctx.publish(events::scope::notes);
}

}  // namespace tuvo::commands
