#pragma once
// The account writes, one command each: opening an account, the profile, the password (changed,
// reset with an e-mailed link, rehashed), the e-mailed links' tokens, signing in with a provider,
// and deleting the account. Signing out elsewhere is part of the rule where a write calls for
// it: the sessions end and their event streams close.
#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "auth/id_tokens.hpp"
#include "commands/actor.hpp"
#include "store/users.hpp"

namespace tuvo::auth {
class Sessions;
}

namespace tuvo::commands {

struct NewAccount {
  std::string email;  // normalized
  std::optional<std::string> password_hash;
  std::optional<std::string> display_name;
  bool email_verified = false;
  bool marketing_opt_in = false;
  std::optional<std::string> referral_code;
};

// Creates the account with its personal workspace and "Inbox" list, in one transaction.
// 409 EMAIL_TAKEN when the address already has an account.
store::UserRow create_account(store::Database& db, const NewAccount& account);
[[noreturn]] void throw_email_taken();

// The profile text; an absent field stays, an inner nothing clears it.
struct ProfilePatch {
  std::optional<std::optional<std::string>> display_name;
  std::optional<std::optional<std::string>> bio;
};
void update_profile(const Actor& actor, const ProfilePatch& patch);
void set_avatar(const Actor& actor, const std::optional<std::string>& avatar_url);

// The same password hashed anew (stronger settings); nothing else changes.
void rehash_password(store::Database& db, const std::string& user_id, const std::string& hash);
// A new password: every other session of the user ends; `session_id`'s stays.
void change_password(const Actor& actor, auth::Sessions& sessions, const std::string& session_id,
                     const std::string& hash);
// A new password by an e-mailed link (`token_digest`): the token is used up together with the
// password, so two resets with one link cannot both win; receiving the link proves the address;
// every session of the user ends. The user's id; nothing when the token is not (or no longer)
// valid.
std::optional<std::string> reset_password(store::Database& db, auth::Sessions& sessions,
                                          events::Events& events, const std::string& token_digest,
                                          const std::string& hash);
// Uses up an e-mailed verification token and marks the address verified; the user's id, or
// nothing for a token that is not valid.
std::optional<std::string> verify_email(store::Database& db, const std::string& token_digest);

// A new single-use token of `kind` ("verify", "reset") for the user, valid for `lifetime`; earlier
// ones of the kind stop working. Answers the token; only its digest is kept.
std::string issue_account_token(store::Database& db, const std::string& user_id,
                                const std::string& kind, std::chrono::seconds lifetime);

// Signing in with a provider's verified identity: the account it is linked to; else the account
// of its e-mail address, linked now (409 EMAIL_TAKEN unless the provider proves the address; an
// account whose address nobody had proven may have been opened in the owner's name, so its
// password and sessions go); else a new account (`account` gives its details).
struct ProviderSignIn {
  store::UserRow user;
  bool is_new = false;
};
ProviderSignIn sign_in_with_provider(store::Database& db, auth::Sessions& sessions,
                                     events::Events& events, const std::string& provider,
                                     const auth::VerifiedIdentity& identity, NewAccount account);

// Deletes the account and everything it owns (foreign keys cascade from `users`). This device's
// session ends and its streams close; other devices keep their sessions until they expire, so they
// learn that the account no longer exists. Publishes "all".
void delete_account(const Actor& actor, auth::Sessions& sessions, const std::string& session_token,
                    const std::string& session_id);

}  // namespace tuvo::commands
