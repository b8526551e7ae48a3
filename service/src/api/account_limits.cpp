/*
 * Turns the waits reported by the limiters in auth/ into 429 answers, and runs password checks
 * inside those limits. A wait of zero means the request may go on; anything above it ends in
 * refuse(), which throws. Mail allowances are the exception: they report a bool and leave the
 * answer to the caller.
 */
#include "api/account_limits.hpp"
#include "api_core/context.hpp"

#include "auth/passwords.hpp"
#include "auth/request_limits.hpp"
#include "http/api_error.hpp"

namespace tuvo::api {

namespace {

// Rounds up, so the text never promises too short a wait: 60 s gives (60 + 59) / 60 = 1 minute, 61
// s gives 2 minutes.
std::string minutes_text(std::chrono::seconds wait) {
  const auto minutes = (wait.count() + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// Only the first "{wait}" is replaced, and a message without one goes out unchanged. The header
// and the JSON detail carry exact seconds, while the text has rounded minutes.
[[noreturn]] void refuse(Context& ctx, std::chrono::seconds wait, const char* code,
                         std::string message) {
  if (const auto at = message.find("{wait}"); at != std::string::npos) {
    message.replace(at, 6, minutes_text(wait));
  }
  ctx.response_headers().set("Retry-After", std::to_string(wait.count()));
  throw http::ApiError(429, code, message, nlohmann::json{{"retryAfter", wait.count()}});
}

}  // namespace

void count_account_request(Context& ctx, const std::optional<std::string>& email) {
  auto& limits = ctx.deps().request_limits;
  std::vector<std::pair<auth::AttemptLimiter*, std::string>> takes = {
      {&limits.account_by_client, ctx.client_address()}};
  if (email) takes.emplace_back(&limits.account_by_address, *email);
  const auto wait = auth::take_all(takes, std::chrono::steady_clock::now());
  if (wait.count() > 0) {
    refuse(ctx, wait, "TOO_MANY_REQUESTS", "Too many requests. Please wait {wait} and try again.");
  }
}

auth::SignInLimits::Attempt begin_password_check(Context& ctx, const std::string& email,
                                                 const std::string& message) {
  auto attempt = ctx.deps().sign_in_limits.begin(email, ctx.client_address(),
                                                 std::chrono::steady_clock::now());
  // On success the caller owns the attempt and reports its outcome with failed() or succeeded(),
  // as check_password does.
  if (attempt.wait().count() > 0) refuse(ctx, attempt.wait(), "TOO_MANY_ATTEMPTS", message);
  return attempt;
}

void check_password(Context& ctx, const std::string& email, const std::optional<std::string>& hash,
                    const std::string& password, const std::string& limit_message,
                    const http::ApiError& wrong) {
  // Comes before any hashing, so a caller told to wait costs no password verification.
  auto attempt = begin_password_check(ctx, email, limit_message);
  auto& passwords = ctx.deps().passwords;
  bool ok = false;
  if (hash) {
    ok = passwords.verify(*hash, password);
  } else {
    passwords.verify_nothing(password);
  }
  if (!ok) {
    attempt.failed();
    throw wrong;
  }
  attempt.succeeded();
}

bool take_mail_allowance(Deps& deps, const std::string& recipient, const std::string& kind) {
  auto& limits = deps.request_limits;
  // The kind is part of the first key only: "verify" and "reset" mail to one address have separate
  // per-minute counts but share the hourly one.
  return auth::take_all({{&limits.mail_per_minute, kind + '\n' + recipient},
                         {&limits.mail_per_hour, recipient}},
                        std::chrono::steady_clock::now())
             .count() == 0;
}

}  // namespace tuvo::api
