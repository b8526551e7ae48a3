#include "app/application.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "api_core/dispatcher.hpp"
#include "api_core/registry.hpp"
#include "app/janitor.hpp"
#include "auth/id_tokens.hpp"
#include "auth/password_dictionary.hpp"
#include "auth/passwords.hpp"
#include "auth/request_limits.hpp"
#include "auth/sessions.hpp"
#include "auth/shared_limits.hpp"
#include "auth/sign_in_limits.hpp"
#include "commands/remove_unreferenced_files.hpp"
#include "calendar/feed_service.hpp"
#include "commands/record_goal_progress.hpp"
#include "events/local_events.hpp"
#include "events/shared_events.hpp"
#include "files/attachment_storage.hpp"
#include "http/access_log.hpp"
#include "http/server.hpp"
#include "http/static_files.hpp"
#include "http/worker_pool.hpp"
#include "mail/mail_folder_mailer.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/postgres/pg_peer_channel.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"
#include "util/secret_box.hpp"

namespace tuvo::app {

namespace {

namespace fs = std::filesystem;

void prepare_data_dir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    throw std::runtime_error("cannot create the data folder " + dir + ": " + ec.message());
  }
  // The folder holds the database and e-mails with sign-in links: owner only.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

std::string host_of(const std::string& origin) {
  auto rest = origin.substr(origin.find("://") + 3);
  const auto end = rest.find_first_of(":/");
  return end == std::string::npos ? rest : rest.substr(0, end);
}

std::string origin_text(const std::string& host, unsigned short port) {
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// One line per route: "METHOD /api/path access", e.g. "PATCH /api/lists/:id session".
void print_routes(const api::Router& router) {
  router.each([](http::Method method, const std::string& pattern, const api::Route& route) {
    const char* access = route.access == api::Access::Public    ? "public"
                         : route.access == api::Access::Session ? "session"
                                                                : "session-or-gone";
    std::printf("%s /api%s %s\n", std::string(http::method_name(method)).c_str(),
                pattern == "/" ? "" : pattern.c_str(), access);
  });
  std::fflush(stdout);
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

int run_service(const Settings& s) {
  crypto_init();
  auth::check_password_dictionary();
  const CurlGlobal curl;
  prepare_data_dir(s.data_dir);

  auto db = store::Database::open(s.database, s.database_connections());
  const int applied = store::apply_migrations(*db, store::migrations_for(db->dialect()));
  if (applied > 0) log_info("applied " + std::to_string(applied) + " schema migration(s)");

  events::LocalEvents local_events(s.max_streams_per_session);
  auth::Sessions sessions(*db, auth::SessionSettings{});
  // On PostgreSQL other instances may share the database: events and session changes go to them.
  std::unique_ptr<events::PeerChannel> peers;
  std::optional<events::SharedEvents> shared_events;
  if (db->dialect() == store::Dialect::Postgres) {
    peers = store::open_postgres_peer_channel(db->url());
    shared_events.emplace(local_events, *peers);
    sessions.share_with(*peers);
  }
  events::Events& events =
      shared_events ? static_cast<events::Events&>(*shared_events) : local_events;
  // Hashing keeps at least one worker free for everything else (more when waiting is bounded).
  const std::size_t hash_slots = s.hash_slots();
  const std::size_t hash_waiting = s.workers > hash_slots + 1 ? s.workers - hash_slots - 1 : 0;
  auth::PasswordHasher passwords(s.password_hash_cost, {hash_slots, hash_waiting});
  auth::IdTokenVerifier id_tokens(
      {auth::google_provider({s.google_client_id, s.google_ios_client_id}, s.google_jwks),
       auth::apple_provider({s.apple_client_id}, s.apple_jwks)});
  mail::MailFolderMailer mailer(
      fs::path(s.data_dir) / "mail", s.mail_from, host_of(s.public_origin),
      mail::SmtpSettings{s.smtp_url, s.smtp_user, s.smtp_password, s.smtp_starttls});
  auth::SignInLimitSettings sign_in;
  sign_in.per_address_client = s.limits.login_per_address_client;
  sign_in.per_address = s.limits.login_per_address;
  sign_in.per_client = s.limits.login_per_client;
  auth::SignInLimits sign_in_limits(sign_in);
  auth::RequestLimits request_limits({s.limits.requests_per_client, s.limits.requests_per_address,
                                      s.limits.mails_per_minute, s.limits.mails_per_hour});
  if (peers) {
    auto limiters = sign_in_limits.limiters();
    for (const auto& named : request_limits.limiters()) limiters.push_back(named);
    auth::share_limits(limiters, *peers);
  }

  files::AttachmentStorage attachments(s.data_dir,
                                       {s.attachment_limit, s.attachment_link_lifetime});
  const SecretBox secrets = SecretBox::from_key_file(s.secrets_key_file);
  calendar::FeedSettings feed_settings;
  feed_settings.fetch.policy.allow_loopback = s.feeds_allow_loopback;
  feed_settings.refresh_after = s.feed_refresh;
  calendar::FeedService feeds(*db, events, secrets, feed_settings);

  api::Deps deps{s,         *db,    events,         sessions,       passwords,   id_tokens,
                 mailer,    sign_in_limits, request_limits, attachments, secrets, feeds};
  api::Router router;
  api::register_all_areas(router, deps);
  if (s.list_routes) {
    print_routes(router);
    return 0;
  }

  std::optional<http::StaticFiles> web;
  if (!s.web_dir.empty()) web.emplace(s.web_dir);

  http::WorkerPool pool(s.workers);
  api::Dispatcher dispatcher(router, deps, pool, web ? &*web : nullptr, s.body_limit);
  http::AccessLog log(s.access_log ? stderr : nullptr);

  http::ServerOptions options;
  options.host = s.listen_host;
  options.port = s.listen_port;
  options.io_threads = s.io_threads;
  options.stream_keepalive = s.sse_keepalive;
  options.max_connections = s.max_connections;
  options.max_connections_per_address = s.max_connections_per_address;
  http::Server server(options, dispatcher, log);

  if (peers) peers->start();
  sessions.purge_expired();
  api::remove_unreferenced_files(*db, attachments);
  {
    // Hourly: expired sessions go, and every key result's progress of the day is recorded.
    const Janitor janitor(std::chrono::hours(1), [&sessions, &db] {
      sessions.purge_expired();
      commands::record_all_goal_progress(*db, domain::nowInstant());
    });
    // Files left by a crash between a file's write and its commit, once they are an hour old.
    const Janitor file_janitor(std::chrono::hours(1), [&db, &attachments] {
      api::remove_stray_files(*db, attachments, std::chrono::hours(1));
    });
    std::printf("tuvo-server listening on %s\n",
                origin_text(server.bound_host(), server.bound_port()).c_str());
    std::fflush(stdout);
    server.run();
  }
  pool.shutdown();  // finishes answers in progress while the server's I/O context still exists
  log_info("stopped");
  return 0;
}

}  // namespace tuvo::app
