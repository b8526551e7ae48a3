#pragma once
// The `sessions` table. Tokens never reach this layer: only their SHA-256 digests.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct SessionRow {
  std::string id;
  std::string user_id;
  std::string expires_at;
  bool user_exists = false;
};

void insert_session(soci::session& sql, const std::string& id, const std::string& token_hash,
                    const std::string& user_id, const std::string& now,
                    const std::string& expires_at);
std::optional<SessionRow> find_session(soci::session& sql, const std::string& token_hash);
void extend_session(soci::session& sql, const std::string& id, const std::string& expires_at,
                    const std::string& now);
void delete_session(soci::session& sql, const std::string& token_hash);
// Ends every session of a user except `keep_id` (empty: all); answers the ended sessions' ids.
std::vector<std::string> delete_user_sessions(soci::session& sql, const std::string& user_id,
                                              const std::string& keep_id);
// Removes expired sessions; returns how many.
long long delete_expired_sessions(soci::session& sql, const std::string& now);

}  // namespace tuvo::store
