#pragma once
// Pieces the account endpoints share: the `User` record, password rules, signing in, and the
// e-mailed links (account writes are commands, commands/accounts.hpp).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api_core/context.hpp"
#include "store/users.hpp"

namespace tuvo::api {

// The `User` record as the client reads it.
nlohmann::json user_json(const store::UserRow& user);

// The user, or 404 ACCOUNT_NOT_FOUND when the account no longer exists.
store::UserRow load_user(Deps& deps, const std::string& user_id);

// 400 INVALID_PASSWORD with the message to show unless `password` may be a new password: the
// account rules (length, text, no control characters, not only blanks) and not a common one.
void require_acceptable_password(std::string_view password, std::string_view label = "Password");

// Starts a session for the user and sets its cookie on the answer.
void sign_in(Context& ctx, const std::string& user_id);

// E-mails a verification link (48 hours) or a password link (1 hour; for an account without a
// password it sets the first one). Earlier links of the same kind stop working. Nothing is sent
// (false) when the recipient's mail allowance is used up; the caller answers as if it had been.
bool send_verification_email(Deps& deps, const store::UserRow& user);
bool send_password_email(Deps& deps, const store::UserRow& user);

}  // namespace tuvo::api
