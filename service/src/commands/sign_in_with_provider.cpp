/*
 * Finds or makes the account for an identity a provider has vouched for. A known identity leads
 * straight to its user; otherwise the email decides between linking an existing account and
 * creating one. The flag in the answer is true for a new account alone.
 */
#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "domain/accounts/account_rules.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/identities.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

namespace {

std::string provider_label(const std::string& provider) {
  // Any provider other than "apple" is labelled Google.
  return provider == "apple" ? "Apple" : "Google";
}

store::UserRow load_user(store::Database& db, const std::string& user_id) {
  auto user = db.read([&](soci::session& sql) { return store::find_user_by_id(sql, user_id); });
  if (!user) throw http::ApiError(404, "ACCOUNT_NOT_FOUND", "This account no longer exists.");
  return *user;
}

// The password and the sessions of an account whose address nobody has proven go.
void take_over_unverified(store::Database& db, auth::Sessions& sessions, events::Events& events,
                          store::UserRow& user) {
  const auto now = now_instant();
  // Both writes share a transaction, so the address never counts as verified while the old
  // password still works.
  db.write([&](soci::session& sql) {
    store::set_password_hash(sql, user.id, std::nullopt, now);
    store::set_email_verified(sql, user.id, true, now);
  });
  for (const auto& id : sessions.end_all(user.id)) events.close_session(id);
  // The caller answers with this row, so it has to match what was just stored.
  user.password_hash.reset();
  user.email_verified = true;
}

}  // namespace

ProviderSignIn sign_in_with_provider(store::Database& db, auth::Sessions& sessions,
                                     events::Events& events, const std::string& provider,
                                     const auth::VerifiedIdentity& identity, NewAccount account) {
  const auto label = provider_label(provider);
  // Looked up by the provider's subject, not by email, so someone who changes their address at the
  // provider still reaches the same account.
  if (auto user_id = db.read([&](soci::session& sql) {
        return store::find_identity_user(sql, provider, identity.subject);
      })) {
    return {load_user(db, *user_id), false};
  }
  // Empty both when no address was shared and when normalising yields none; either way the sign-in
  // is refused.
  const auto email = identity.email ? domain::normalize_email(*identity.email) : std::nullopt;
  if (!email) {
    throw http::ApiError::bad_request("EMAIL_REQUIRED", label +
                                                            " did not share an email address, "
                                                            "so we cannot sign you in.");
  }
  const auto now = now_instant();
  auto existing =
      db.read([&](soci::session& sql) { return store::find_user_by_email(sql, *email); });
  if (existing) {
    // An address the provider hasn't verified proves nothing about who owns the existing account,
    // so it isn't linked.
    if (!identity.email_verified) {
      throw http::ApiError::conflict(
          "EMAIL_TAKEN", "An account with this email already exists. Log in with your password.");
    }
    // Comes before the link, so the old password and sessions are gone by the time the identity
    // opens the account.
    if (!existing->email_verified) take_over_unverified(db, sessions, events, *existing);
    db.write([&](soci::session& sql) {
      store::insert_identity(sql, provider, identity.subject, existing->id, *email, now);
    });
    return {*existing, false};
  }
  account.email = *email;
  account.email_verified = identity.email_verified;
  auto user = create_account(db, account);
  // Needs the id of the account just created. With the link stored, the next sign-in takes the
  // first path.
  db.write([&](soci::session& sql) {
    store::insert_identity(sql, provider, identity.subject, user.id, *email, now);
  });
  return {user, true};
}

}  // namespace tuvo::commands
