#pragma once
// What imports need besides the ordinary writes: starting the workspace or the notes afresh.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

// Deletes every task (remembering their ids as deleted), list and folder of the owner, and
// their statuses; the global statuses too unless `keep_global_statuses`. Everything hanging off
// them (attachments, tracked time, view settings) goes by cascade.
void wipe_workspace(soci::session& sql, const std::string& owner_id, bool keep_global_statuses,
                    const std::string& now);

// Deletes every note of the owner (their labels and links go with them).
void wipe_notes(soci::session& sql, const std::string& owner_id);

}  // namespace tuvo::store
