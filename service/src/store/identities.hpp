#pragma once
// The `identities` table: social sign-in accounts linked to users.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

std::optional<std::string> find_identity_user(soci::session& sql, const std::string& provider,
                                              const std::string& subject);
void insert_identity(soci::session& sql, const std::string& provider, const std::string& subject,
                     const std::string& user_id, const std::string& email, const std::string& now);

}  // namespace tuvo::store
