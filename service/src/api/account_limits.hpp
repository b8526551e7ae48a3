#pragma once
// The account endpoints' side of the limits in auth/: counting a request or a sign-in attempt
// against the caller's allowances, and the 429 answers when there is none left.
#include <chrono>
#include <optional>
#include <string>

#include "api_core/context.hpp"
#include "auth/sign_in_limits.hpp"
#include "http/api_error.hpp"

namespace tuvo::api {

// Counts a sign-up or e-mailed-link request against the client's allowance and, when given, the
// e-mail address's; 429 TOO_MANY_REQUESTS (with Retry-After) when either is used up.
void count_account_request(Context& ctx, const std::optional<std::string>& email);

// Starts a password check for `email` from this client; 429 TOO_MANY_ATTEMPTS (with
// Retry-After) when the sign-in limits say to wait. `message` is the 429's text; "{wait}" in it
// becomes "N minutes".
auth::SignInLimits::Attempt begin_password_check(Context& ctx, const std::string& email,
                                                 const std::string& message);

// Checks `password` against an account's `hash` within the sign-in limits for `email` (429 as
// begin_password_check, with `limit_message`) and throws `wrong` when it does not match. Without a
// hash the check fails, taking as long as a real one, so the answer says nothing about the account.
void check_password(Context& ctx, const std::string& email, const std::optional<std::string>& hash,
                    const std::string& password, const std::string& limit_message,
                    const http::ApiError& wrong);

// True when another mail of `kind` ("verify", "reset") to `recipient` is allowed now (and counts
// it): the per-minute allowance is per kind, the hourly one for all mail to the recipient.
// Callers that are refused answer exactly as if they had sent it.
bool take_mail_allowance(Deps& deps, const std::string& recipient, const std::string& kind);

}  // namespace tuvo::api
