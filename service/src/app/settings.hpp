#pragma once
// The service's settings: command-line flags, each with an environment variable as fallback
// (flag > environment > default). `tuvo-server --help` lists them.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "auth/passwords.hpp"
#include "http/client_address.hpp"

namespace tuvo::app {

// Limits on signing in, signing up and the e-mailed links (service/README.md, Security notes).
struct AccountLimits {
  std::size_t login_per_address_client = 10;  // failed sign-ins: one address, one client, 15 min
  std::size_t login_per_address = 100;        // failed sign-ins: one address, all clients, one hour
  std::size_t login_per_client = 100;         // failed sign-ins: one client, all addresses, 15 min
  std::size_t requests_per_client = 50;   // sign-up and e-mailed-link requests per client, 15 min
  std::size_t requests_per_address = 10;  // the same per e-mail address, 15 min
  std::size_t mails_per_minute = 1;       // mails to one recipient
  std::size_t mails_per_hour = 5;
  std::size_t hash_slots = 0;  // passwords hashed at once; 0: half the workers, at least 1
};

struct Settings {
  std::string listen_host = "127.0.0.1";
  unsigned short listen_port = 8787;
  std::string data_dir;  // default: $XDG_DATA_HOME/tuvo-server
  std::string database;  // default: <data_dir>/tuvo.db
  std::string web_dir;   // empty: the interface is not served
  std::string public_origin = "http://127.0.0.1:8787";

  std::string google_client_id;
  std::string google_ios_client_id;
  std::string google_jwks;  // file or URL; empty: Google's published keys
  std::string apple_client_id;
  std::string apple_jwks;  // file or URL; empty: Apple's published keys

  std::string smtp_url;
  std::string smtp_user;
  std::string smtp_password;
  bool smtp_starttls = false;
  std::string mail_from;  // default: "Tuvo <no-reply@HOST>" from the public origin

  auth::HashCost password_hash_cost = auth::HashCost::Interactive;
  std::size_t io_threads = 2;
  std::size_t workers = 4;
  std::size_t db_connections = 0;  // pooled database connections; 0: one per worker
  std::size_t body_limit = 1024 * 1024;
  std::chrono::milliseconds sse_keepalive{15000};
  bool access_log = true;
  http::TrustedProxies trusted_proxies;  // whose X-Forwarded-For is believed
  AccountLimits limits;

  // Limits on what one client may hold or store.
  std::size_t max_connections = 1024;                 // open connections in all
  std::size_t max_connections_per_address = 256;      // from one client address
  std::size_t max_streams_per_session = 8;            // event streams of one session; oldest closed
  std::size_t max_preference_keys = 200;              // preference keys per account
  std::size_t max_preference_bytes = 64 * 1024;       // one preference value, as JSON
  std::size_t answer_cache_bytes = 32 * 1024 * 1024;  // recent answers of validated reads
  bool list_routes = false;  // --list-routes: print the API's route table and exit
  // `tuvo-server migrate-to URL`: copy the database (a SQLite file) into URL and exit.
  std::string migrate_to;

  // The key that seals stored secrets (calendar feed addresses); default DATA/secrets.key.
  std::string secrets_key_file;
  // Calendar feeds may be read from loopback addresses (tests serving a feed on this machine).
  bool feeds_allow_loopback = false;
  std::chrono::seconds feed_refresh{15 * 60};  // a feed copy older than this is read again

  // Attachments: the largest file, and how long a signed file address stays valid at least.
  std::size_t attachment_limit = 25 * 1024 * 1024;
  std::chrono::seconds attachment_link_lifetime{7 * 24 * 3600};
  // Imports (a workspace export, another application's backup, a folder of notes): the largest
  // request body.
  std::size_t import_limit = 64 * 1024 * 1024;

  // The assistant's language model: any server that speaks the chat-completions protocol with
  // tool calls (a hosted one, or one on this machine). No base address: no model, and the
  // built-in engine answers when it is on. The key comes from TUVO_AI_KEY or --ai-key-file only
  // (never a flag's value, which other users of the machine can see) and is never logged.
  std::string ai_base_url;
  std::string ai_model;
  std::string ai_key;
  std::string ai_key_file;
  std::chrono::seconds ai_timeout{60};     // one request to the model
  std::chrono::seconds ai_turn_time{120};  // a whole turn, tools and model requests together
  std::size_t ai_tool_rounds = 8;          // model requests in one turn
  bool ai_engine = true;                   // the built-in engine answers without a model
  std::size_t ai_turns_per_hour = 200;     // per person
  std::size_t ai_parallel_turns = 0;       // turns at once; 0: half the workers, at least 1

  bool secure_cookies() const;               // true when the public origin is https
  std::size_t hash_slots() const;            // limits.hash_slots, or its default for `workers`
  std::size_t database_connections() const;  // db_connections, or one per worker
  std::size_t assistant_turns() const;       // ai_parallel_turns, or half the workers
};

struct ParseOutcome {
  std::optional<Settings> settings;  // set when the service should start
  std::string message;               // help or version text (exit 0), or an error (exit 2)
  int exit_code = 0;
};

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

ParseOutcome parse_settings(const std::vector<std::string>& args, const EnvLookup& env);
// Reads the process environment.
EnvLookup process_environment();

std::string usage_text();

}  // namespace tuvo::app
