/*
 * Checks how command-line arguments and environment variables become the server's settings.
 * parse_settings() takes both as parameters and reads the environment through a lookup function,
 * so the tests never touch the real one. The outcome holds either settings or a message with an
 * exit code, which is why tests check settings before reading them or print the message when it is
 * absent. Flags win over variables, variables win over defaults, and several defaults are derived
 * from other settings.
 */
#include "app/settings.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tuvo::app {
namespace {

// The returned function keeps its own copy of the map, so it stays valid after the argument is
// gone. A name that is not in the map gives nullopt, which is distinct from a variable set to an
// empty text.
EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// Most of these values build on one another: the database lies in the data directory, the public
// origin comes from the listening host and port, and the mail sender from the host of that origin.
// Cookies are not marked secure because the origin is plain http.
TEST(Settings, Defaults) {
  const auto o = parse_settings({}, env_of({{"HOME", "/home/ada"}}));
  ASSERT_TRUE(o.settings);
  const auto& s = *o.settings;
  EXPECT_EQ(s.listen_host, "127.0.0.1");
  EXPECT_EQ(s.listen_port, 8787);
  EXPECT_EQ(s.data_dir, "/home/ada/.local/share/tuvo-server");
  EXPECT_EQ(s.database, "/home/ada/.local/share/tuvo-server/tuvo.db");
  EXPECT_EQ(s.public_origin, "http://127.0.0.1:8787");
  EXPECT_EQ(s.mail_from, "Tuvo <no-reply@127.0.0.1>");
  EXPECT_EQ(s.password_hash_cost, auth::HashCost::Interactive);
  EXPECT_FALSE(s.secure_cookies());
  EXPECT_TRUE(s.web_dir.empty());
}

TEST(Settings, LimitsHaveDefaultsAndAreSetByFlagOrEnvironment) {
  const auto d = parse_settings({}, env_of({}));
  ASSERT_TRUE(d.settings);
  EXPECT_EQ(d.settings->limits.login_per_address_client, 10u);
  EXPECT_EQ(d.settings->limits.login_per_address, 100u);
  EXPECT_EQ(d.settings->limits.mails_per_minute, 1u);
  EXPECT_EQ(d.settings->limits.mails_per_hour, 5u);
  EXPECT_EQ(d.settings->hash_slots(), 2u) << "half the four workers";
  EXPECT_TRUE(d.settings->trusted_proxies.empty());

  // Flags and variables are mixed on purpose: each limit may come from either source in the same
  // run.
  const auto o = parse_settings(
      {"--login-limit", "3", "--mails-per-hour", "2", "--workers", "8", "--hash-slots", "3"},
      env_of({{"TUVO_TRUSTED_PROXY", "10.0.0.0/8"}, {"TUVO_ACCOUNT_REQUEST_LIMIT", "7"}}));
  ASSERT_TRUE(o.settings) << o.message;
  EXPECT_EQ(o.settings->limits.login_per_address_client, 3u);
  EXPECT_EQ(o.settings->limits.mails_per_hour, 2u);
  EXPECT_EQ(o.settings->limits.requests_per_client, 7u);
  EXPECT_EQ(o.settings->hash_slots(), 3u);
  EXPECT_TRUE(o.settings->trusted_proxies.contains(*http::parse_ip("10.2.3.4")));
  // Half of one worker would round down to 0, and no password could then be hashed, so the default
  // is at least 1.
  EXPECT_EQ(parse_settings({"--workers", "1"}, env_of({})).settings->hash_slots(), 1u);
}

TEST(Settings, TheDatabasePoolIsOnePerWorkerUnlessSet) {
  EXPECT_EQ(parse_settings({"--workers", "6"}, env_of({})).settings->database_connections(), 6u);
  EXPECT_EQ(parse_settings({"--workers", "6", "--db-connections", "2"}, env_of({}))
                .settings->database_connections(),
            2u);
  EXPECT_EQ(
      parse_settings({}, env_of({{"TUVO_DB_CONNECTIONS", "12"}})).settings->database_connections(),
      12u);
}

// The word after migrate-to is the target, and normal parsing goes on after it. The database
// setting keeps its usual meaning and is here derived from --data. An empty migrate_to means that
// no migration was asked for.
TEST(Settings, MigrateToTakesTheTargetThenTheUsualOptions) {
  const auto o =
      parse_settings({"migrate-to", "postgresql://db/tuvo", "--data", "/srv/tuvo"}, env_of({}));
  ASSERT_TRUE(o.settings) << o.message;
  EXPECT_EQ(o.settings->migrate_to, "postgresql://db/tuvo");
  EXPECT_EQ(o.settings->database, "/srv/tuvo/tuvo.db") << "the file to copy from";
  EXPECT_TRUE(parse_settings({}, env_of({})).settings->migrate_to.empty());
}

// XDG_DATA_HOME takes the place of HOME's .local/share, and the server's own directory name is
// still added to it.
TEST(Settings, XdgDataHomeWins) {
  const auto o = parse_settings({}, env_of({{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}}));
  EXPECT_EQ(o.settings->data_dir, "/data/tuvo-server");
}

// The listening address and data directory are given both ways, and the flags win; the origin and
// hash cost come from the environment because no flag sets them. Both "--data /path" and
// "--data=/path" are accepted.
TEST(Settings, FlagsBeatTheEnvironment) {
  const auto o = parse_settings({"--listen", "0.0.0.0:0", "--data=/srv/tuvo"},
                                env_of({{"TUVO_LISTEN", "127.0.0.1:9000"},
                                        {"TUVO_DATA", "/env/data"},
                                        {"TUVO_PUBLIC_ORIGIN", "https://tuvo.example/"},
                                        {"TUVO_PASSWORD_HASH_COST", "min"}}));
  ASSERT_TRUE(o.settings) << o.message;
  EXPECT_EQ(o.settings->listen_host, "0.0.0.0");
  // Port 0 is a valid choice: it asks the system to pick a free port.
  EXPECT_EQ(o.settings->listen_port, 0);
  EXPECT_EQ(o.settings->data_dir, "/srv/tuvo");
  EXPECT_EQ(o.settings->database, "/srv/tuvo/tuvo.db");
  EXPECT_EQ(o.settings->public_origin, "https://tuvo.example");  // trailing slash dropped
  // The cookies follow the public origin's https, not the address the server listens on, so this
  // also holds behind a proxy that handles TLS.
  EXPECT_TRUE(o.settings->secure_cookies());
  EXPECT_EQ(o.settings->mail_from, "Tuvo <no-reply@tuvo.example>");
  EXPECT_EQ(o.settings->password_hash_cost, auth::HashCost::Minimum);
}

TEST(Settings, ListenForms) {
  // The brackets separate the colons of an IPv6 address from the one before the port, and they are
  // not part of the stored host.
  const auto v6 = parse_settings({"--listen", "[::1]:8080"}, env_of({}));
  EXPECT_EQ(v6.settings->listen_host, "::1");
  EXPECT_EQ(v6.settings->listen_port, 8080);
  // Leaving out the host keeps the loopback default and does not open the server on all
  // interfaces.
  const auto no_host = parse_settings({"--listen", ":9"}, env_of({}));
  EXPECT_EQ(no_host.settings->listen_host, "127.0.0.1");
}

// Each row pairs arguments with a part of the expected message, so wording around that part may
// change freely. Hash slots given explicitly must stay below the workers, so 4 of 4 is refused and
// one worker is left for other requests. In the last row --data follows migrate-to directly and
// must not be taken for the URL.
TEST(Settings, ErrorsExitWithCode2AndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--listen", "nope"}, "--listen expects HOST:PORT"},
      {{"--listen", "1.2.3.4:70000"}, "--listen expects a number from 0 to 65535"},
      {{"--workers", "0"}, "--workers expects a number from 1 to 256"},
      {{"--workers", "-3"}, "--workers expects a number"},
      {{"--password-hash-cost", "max"},
       "--password-hash-cost expects min, interactive or moderate"},
      {{"--public-origin", "tuvo.example"},
       "--public-origin expects an http:// or https:// address"},
      {{"--access-log", "maybe"}, "--access-log expects on or off"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--web"}, "--web needs a value"},
      {{"stray"}, "unexpected argument"},
      {{"--trusted-proxy", "proxy.internal"}, "--trusted-proxy expects IP addresses or networks"},
      {{"--login-limit", "0"}, "--login-limit expects a number from 1"},
      {{"--workers", "4", "--hash-slots", "4"}, "--hash-slots must be below --workers"},
      {{"--db-connections", "0"}, "--db-connections expects a number from 1"},
      {{"migrate-to"}, "migrate-to needs the database URL"},
      {{"migrate-to", "--data", "/srv"}, "migrate-to needs the database URL"},
  };
  for (const auto& c : cases) {
    const auto o = parse_settings(c.args, env_of({}));
    // With an error there are no settings at all, so a caller can't start with half of them.
    EXPECT_FALSE(o.settings);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_NE(o.message.find(c.says), std::string::npos) << o.message;
  }
}

TEST(Settings, HelpListsEveryOptionWithItsVariable) {
  const auto o = parse_settings({"--help"}, env_of({}));
  // Help leaves the settings empty just as an error does; only the exit code, 0 instead of 2,
  // tells the two apart.
  EXPECT_FALSE(o.settings);
  EXPECT_EQ(o.exit_code, 0);
  // Only the texts named here are looked for, so a new option needs its own entry to be checked.
  for (const char* text : {"--listen",
                           "TUVO_LISTEN",
                           "--data",
                           "--database",
                           "--web",
                           "--public-origin",
                           "--google-client-id",
                           "--apple-jwks",
                           "--smtp-url",
                           "TUVO_SMTP_PASSWORD",
                           "--password-hash-cost",
                           "--trusted-proxy",
                           "--db-connections",
                           "migrate-to",
                           "TUVO_TRUSTED_PROXY",
                           "--login-limit",
                           "--login-address-limit",
                           "--login-client-limit",
                           "--account-request-limit",
                           "--account-address-limit",
                           "--mails-per-minute",
                           "--mails-per-hour",
                           "--hash-slots"}) {
    EXPECT_NE(o.message.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tuvo::app
