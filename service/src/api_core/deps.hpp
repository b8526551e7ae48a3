/*
 * Gathers references to the service's long-lived parts in one struct. The types are only
 * forward-declared, which keeps their headers out of the files that include this one; code that
 * calls into a member needs that member's own header.
 */
#pragma once
// What handlers may use, built once at start-up. Handlers reach it through Context::deps().
namespace tuvo::app {
struct Settings;
}
namespace tuvo::store {
class Database;
}
namespace tuvo::events {
class Events;
}
namespace tuvo::mail {
class Mailer;
}
namespace tuvo::files {
class AttachmentStorage;
}
namespace tuvo::auth {
class Sessions;
class PasswordHasher;
class IdTokenVerifier;
class SignInLimits;
struct RequestLimits;
}  // namespace tuvo::auth

namespace tuvo {
class SecretBox;
}
namespace tuvo::calendar {
class FeedService;
}

namespace tuvo::api {

// Owns nothing: whatever these references name must outlive the struct.
struct Deps {
  const app::Settings& settings;
  store::Database& db;
  events::Events& events;
  auth::Sessions& sessions;
  auth::PasswordHasher& passwords;
  auth::IdTokenVerifier& id_tokens;
  mail::Mailer& mailer;
  auth::SignInLimits& sign_in_limits;
  auth::RequestLimits& request_limits;
  files::AttachmentStorage& attachments;
  const SecretBox& secrets;
  calendar::FeedService& feeds;
};

}  // namespace tuvo::api
