#pragma once
// The `shutdowns` table: per user and local day, the note the evening shutdown was kept in and
// its hand-off for the next "Plan my day".
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

struct ShutdownRow {
  std::string user_id;
  std::string day;  // local "YYYY-MM-DD"
  std::optional<std::string> note_id;
  std::optional<std::string> handoff;
  std::string saved_at;
};

std::optional<ShutdownRow> find_shutdown(soci::session& sql, const std::string& user_id,
                                         const std::string& day);
// The shutdown saved last (by when it was saved), whatever its day.
std::optional<ShutdownRow> latest_shutdown(soci::session& sql, const std::string& user_id);
// Inserts the row, or rewrites the row of the same user and day.
void put_shutdown(soci::session& sql, const ShutdownRow& row);

}  // namespace tuvo::store
