#pragma once
// The `account_tokens` table: single-use, expiring e-mail tokens, stored as digests.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

// Stores a new token of `kind` ("reset" or "verify"); earlier unused tokens of that kind for the
// same user stop working, so only the latest e-mailed link is valid.
void insert_account_token(soci::session& sql, const std::string& token_hash,
                          const std::string& user_id, const std::string& kind,
                          const std::string& now, const std::string& expires_at);

// The user of a token that exists, has that kind, is unused and unexpired; nothing otherwise.
// Changes nothing (consume_account_token uses it up).
std::optional<std::string> find_account_token_user(soci::session& sql,
                                                   const std::string& token_hash,
                                                   const std::string& kind, const std::string& now);

// Marks the token used when it exists, has that kind, is unused and unexpired; answers its user.
// Must run inside a write transaction.
std::optional<std::string> consume_account_token(soci::session& sql, const std::string& token_hash,
                                                 const std::string& kind, const std::string& now);

}  // namespace tuvo::store
