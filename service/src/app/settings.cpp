#include "app/settings.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "util/text.hpp"

namespace tuvo::app {

namespace {

// One option. The parser matches the name and looks up the variable, while the help text prints
// all the strings; a new option therefore needs only a new entry in the table.
struct Flag {
  const char* name;  // without the leading "--"
  const char* env;
  const char* value_name;
  const char* help;
  std::function<void(Settings&, const std::string&)> apply;
};

constexpr unsigned long kMaxLimit = 1000000;

// Accepts a whole decimal number within min and max, both included. Every failure, including a
// value too large for the type, ends in the same std::invalid_argument, the only type the caller
// catches.
unsigned long parse_number(const std::string& flag, const std::string& text, unsigned long min,
                           unsigned long max) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // std::stoul stops at the first odd character, so "80x" is caught by comparing the used length
  // with the size. It also accepts a minus sign and wraps the value round, hence the look at the
  // first character. The test for zero comes first because it keeps front() from being called on
  // empty text.
  if (used == 0 || used != text.size() || value < min || value > max || text.front() == '-') {
    throw std::invalid_argument("--" + flag + " expects a number from " + std::to_string(min) +
                                " to " + std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

// Case does not matter, so "ON" and "Yes" both count as true. Other words are refused rather than
// taken as false.
bool parse_bool(const std::string& flag, const std::string& text) {
  const auto t = to_lower_ascii(text);
  if (t == "1" || t == "on" || t == "true" || t == "yes") return true;
  if (t == "0" || t == "off" || t == "false" || t == "no") return false;
  throw std::invalid_argument("--" + flag + " expects on or off, not \"" + text + "\"");
}

// Splits host and port. Brackets keep the colons of an IPv6 address apart from the port: in
// "[::1]:8787" the closing bracket is at index 4, so the host is the three characters "::1" and
// the port starts at index 6.
void parse_listen(Settings& s, const std::string& text) {
  std::string host;
  std::string port;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      throw std::invalid_argument("--listen expects HOST:PORT, not \"" + text + "\"");
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // Without brackets the last colon separates the port, so "localhost:80" gives "localhost" and
    // "80".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
      throw std::invalid_argument("--listen expects HOST:PORT, not \"" + text + "\"");
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  // ":8787" leaves the host empty, which means loopback only and not every interface.
  if (host.empty()) host = "127.0.0.1";
  s.listen_host = host;
  // The upper limit of 65535 makes the narrowing cast lossless. Zero is allowed because it asks
  // for a free port.
  s.listen_port = static_cast<unsigned short>(parse_number("listen", port, 0, 65535));
}

std::string trim_origin(std::string origin) {
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  if (!starts_with_icase(origin, "http://") && !starts_with_icase(origin, "https://")) {
    throw std::invalid_argument("--public-origin expects an http:// or https:// address, not \"" +
                                origin + "\"");
  }
  return origin;
}

std::string ai_base_url(std::string url) {
  url = std::string(trim(url));
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (!starts_with_icase(url, "http://") && !starts_with_icase(url, "https://")) {
    throw std::invalid_argument("--ai-base-url expects an http:// or https:// address, not \"" +
                                url + "\"");
  }
  return url;
}

const std::vector<Flag>& flags() {
  static const std::vector<Flag> all = {
      {"listen", "TUVO_LISTEN", "HOST:PORT",
       "address to listen on (default 127.0.0.1:8787; port 0 picks a free port)", parse_listen},
      {"data", "TUVO_DATA", "DIR",
       "data folder: database, mail/ (default $XDG_DATA_HOME/tuvo-server)",
       [](Settings& s, const std::string& v) { s.data_dir = v; }},
      {"database", "TUVO_DATABASE", "URL",
       "SQLite file, or postgresql://user:password@host/database (default DATA/tuvo.db)",
       [](Settings& s, const std::string& v) { s.database = v; }},
      {"web", "TUVO_WEB", "DIR", "folder with the built interface to serve at /",
       [](Settings& s, const std::string& v) { s.web_dir = v; }},
      {"public-origin", "TUVO_PUBLIC_ORIGIN", "URL",
       "address people reach the service at, used in e-mailed links "
       "(default http://127.0.0.1:8787); https makes the session cookie Secure",
       [](Settings& s, const std::string& v) { s.public_origin = trim_origin(v); }},
      {"google-client-id", "TUVO_GOOGLE_CLIENT_ID", "ID", "Google web client id (enables Google)",
       [](Settings& s, const std::string& v) { s.google_client_id = v; }},
      {"google-ios-client-id", "TUVO_GOOGLE_IOS_CLIENT_ID", "ID",
       "Google client id of the phone app (also accepted as audience)",
       [](Settings& s, const std::string& v) { s.google_ios_client_id = v; }},
      {"google-jwks", "TUVO_GOOGLE_JWKS", "FILE|URL",
       "Google signing keys (default https://www.googleapis.com/oauth2/v3/certs)",
       [](Settings& s, const std::string& v) { s.google_jwks = v; }},
      {"apple-client-id", "TUVO_APPLE_CLIENT_ID", "ID", "Apple service id (enables Apple)",
       [](Settings& s, const std::string& v) { s.apple_client_id = v; }},
      {"apple-jwks", "TUVO_APPLE_JWKS", "FILE|URL",
       "Apple signing keys (default https://appleid.apple.com/auth/keys)",
       [](Settings& s, const std::string& v) { s.apple_jwks = v; }},
      {"smtp-url", "TUVO_SMTP_URL", "URL",
       "send mail through smtp://host:port or smtps://host:port (default: only the mail folder)",
       [](Settings& s, const std::string& v) { s.smtp_url = v; }},
      {"smtp-user", "TUVO_SMTP_USER", "NAME", "SMTP user name",
       [](Settings& s, const std::string& v) { s.smtp_user = v; }},
      {"smtp-password", "TUVO_SMTP_PASSWORD", "TEXT",
       "SMTP password (prefer the environment variable)",
       [](Settings& s, const std::string& v) { s.smtp_password = v; }},
      {"smtp-starttls", "TUVO_SMTP_STARTTLS", "on|off", "require STARTTLS on smtp:// (default off)",
       [](Settings& s, const std::string& v) { s.smtp_starttls = parse_bool("smtp-starttls", v); }},
      {"mail-from", "TUVO_MAIL_FROM", "MAILBOX",
       "sender of e-mails (default \"Tuvo <no-reply@HOST>\")",
       [](Settings& s, const std::string& v) { s.mail_from = v; }},
      {"password-hash-cost", "TUVO_PASSWORD_HASH_COST", "min|interactive|moderate",
       "Argon2id cost (default interactive; min is for tests only)",
       [](Settings& s, const std::string& v) {
         const auto t = to_lower_ascii(v);
         if (t == "min" || t == "minimum") {
           s.password_hash_cost = auth::HashCost::Minimum;
         } else if (t == "interactive") {
           s.password_hash_cost = auth::HashCost::Interactive;
         } else if (t == "moderate") {
           s.password_hash_cost = auth::HashCost::Moderate;
         } else {
           throw std::invalid_argument(
               "--password-hash-cost expects min, interactive or moderate, not \"" + v + "\"");
         }
       }},
      {"io-threads", "TUVO_IO_THREADS", "N", "threads serving connections (default 2)",
       [](Settings& s, const std::string& v) {
         s.io_threads = parse_number("io-threads", v, 1, 64);
       }},
      {"workers", "TUVO_WORKERS", "N", "threads for database work (default 4)",
       [](Settings& s, const std::string& v) { s.workers = parse_number("workers", v, 1, 256); }},
      {"db-connections", "TUVO_DB_CONNECTIONS", "N",
       "pooled database connections (default: one per worker); requests beyond them wait",
       [](Settings& s, const std::string& v) {
         s.db_connections = parse_number("db-connections", v, 1, 1024);
       }},
      {"body-limit", "TUVO_BODY_LIMIT", "BYTES", "largest request body (default 1048576)",
       [](Settings& s, const std::string& v) {
         s.body_limit = parse_number("body-limit", v, 1024, 1024UL * 1024 * 1024);
       }},
      {"sse-keepalive", "TUVO_SSE_KEEPALIVE", "SECONDS",
       "comment line on idle event streams every SECONDS (default 15)",
       [](Settings& s, const std::string& v) {
         s.sse_keepalive = std::chrono::seconds(parse_number("sse-keepalive", v, 1, 3600));
       }},
      {"max-connections", "TUVO_MAX_CONNECTIONS", "N",
       "open connections at most; more wait in the listen queue (default 1024)",
       [](Settings& s, const std::string& v) {
         s.max_connections = parse_number("max-connections", v, 1, 1000000);
       }},
      {"max-connections-per-address", "TUVO_MAX_CONNECTIONS_PER_ADDRESS", "N",
       "open connections from one client address at most (default 256)",
       [](Settings& s, const std::string& v) {
         s.max_connections_per_address = parse_number("max-connections-per-address", v, 1, 1000000);
       }},
      {"max-streams-per-session", "TUVO_MAX_STREAMS_PER_SESSION", "N",
       "event streams of one session; a new one closes the oldest (default 8)",
       [](Settings& s, const std::string& v) {
         s.max_streams_per_session = parse_number("max-streams-per-session", v, 1, 10000);
       }},
      {"max-preference-keys", "TUVO_MAX_PREFERENCE_KEYS", "N",
       "preference keys per account (default 200)",
       [](Settings& s, const std::string& v) {
         s.max_preference_keys = parse_number("max-preference-keys", v, 1, 1000000);
       }},
      {"answer-cache-bytes", "TUVO_ANSWER_CACHE_BYTES", "BYTES",
       "memory for recent answers of validated reads, 0 for none (default 33554432)",
       [](Settings& s, const std::string& v) {
         s.answer_cache_bytes = parse_number("answer-cache-bytes", v, 0, 64UL * 1024 * 1024 * 1024);
       }},
      {"max-preference-bytes", "TUVO_MAX_PREFERENCE_BYTES", "BYTES",
       "largest preference value, as JSON (default 65536)",
       [](Settings& s, const std::string& v) {
         s.max_preference_bytes = parse_number("max-preference-bytes", v, 16, 64UL * 1024 * 1024);
       }},
      {"attachment-limit", "TUVO_ATTACHMENT_LIMIT", "BYTES",
       "largest file that can be attached to a task (default 26214400, 25 MB)",
       [](Settings& s, const std::string& v) {
         s.attachment_limit = parse_number("attachment-limit", v, 1024, 1024UL * 1024 * 1024);
       }},
      {"import-limit", "TUVO_IMPORT_LIMIT", "BYTES",
       "largest file (request body) an import accepts (default 67108864, 64 MB)",
       [](Settings& s, const std::string& v) {
         s.import_limit = parse_number("import-limit", v, 1024, 1024UL * 1024 * 1024);
       }},
      {"attachment-link-lifetime", "TUVO_ATTACHMENT_LINK_LIFETIME", "SECONDS",
       "how long a signed file address stays valid, at least (default 604800, a week)",
       [](Settings& s, const std::string& v) {
         s.attachment_link_lifetime =
             std::chrono::seconds(parse_number("attachment-link-lifetime", v, 1, 366UL * 86400));
       }},
      {"access-log", "TUVO_ACCESS_LOG", "on|off", "one line per request on stderr (default on)",
       [](Settings& s, const std::string& v) { s.access_log = parse_bool("access-log", v); }},
      {"trusted-proxy", "TUVO_TRUSTED_PROXY", "ADDR[,ADDR...]",
       "reverse proxies (addresses or networks like 10.0.0.0/8) whose X-Forwarded-For names "
       "the client (default none)",
       [](Settings& s, const std::string& v) {
         auto proxies = http::TrustedProxies::parse(v);
         if (!proxies) {
           throw std::invalid_argument(
               "--trusted-proxy expects IP addresses or networks separated by commas, not \"" + v +
               "\"");
         }
         s.trusted_proxies = std::move(*proxies);
       }},
      {"login-limit", "TUVO_LOGIN_LIMIT", "N",
       "failed sign-ins for one address from one client per 15 minutes (default 10)",
       [](Settings& s, const std::string& v) {
         s.limits.login_per_address_client = parse_number("login-limit", v, 1, kMaxLimit);
       }},
      {"login-address-limit", "TUVO_LOGIN_ADDRESS_LIMIT", "N",
       "failed sign-ins for one address from all clients per hour before clients that failed "
       "wait (default 100)",
       [](Settings& s, const std::string& v) {
         s.limits.login_per_address = parse_number("login-address-limit", v, 1, kMaxLimit);
       }},
      {"login-client-limit", "TUVO_LOGIN_CLIENT_LIMIT", "N",
       "failed sign-ins from one client per 15 minutes (default 100)",
       [](Settings& s, const std::string& v) {
         s.limits.login_per_client = parse_number("login-client-limit", v, 1, kMaxLimit);
       }},
      {"account-request-limit", "TUVO_ACCOUNT_REQUEST_LIMIT", "N",
       "sign-ups, password resets and e-mail link requests per client per 15 minutes "
       "(default 50)",
       [](Settings& s, const std::string& v) {
         s.limits.requests_per_client = parse_number("account-request-limit", v, 1, kMaxLimit);
       }},
      {"account-address-limit", "TUVO_ACCOUNT_ADDRESS_LIMIT", "N",
       "sign-ups and e-mail link requests per e-mail address per 15 minutes (default 10)",
       [](Settings& s, const std::string& v) {
         s.limits.requests_per_address = parse_number("account-address-limit", v, 1, kMaxLimit);
       }},
      {"mails-per-minute", "TUVO_MAILS_PER_MINUTE", "N",
       "e-mails to one recipient per minute (default 1)",
       [](Settings& s, const std::string& v) {
         s.limits.mails_per_minute = parse_number("mails-per-minute", v, 1, kMaxLimit);
       }},
      {"mails-per-hour", "TUVO_MAILS_PER_HOUR", "N",
       "e-mails to one recipient per hour (default 5)",
       [](Settings& s, const std::string& v) {
         s.limits.mails_per_hour = parse_number("mails-per-hour", v, 1, kMaxLimit);
       }},
      {"secrets-key-file", "TUVO_SECRETS_KEY_FILE", "FILE",
       "key sealing stored secrets such as calendar feed addresses; made when missing "
       "(default DATA/secrets.key)",
       [](Settings& s, const std::string& v) { s.secrets_key_file = v; }},
      {"feeds-allow-loopback", "TUVO_FEEDS_ALLOW_LOOPBACK", "on|off",
       "let calendar feeds be read from loopback addresses, for tests only (default off)",
       [](Settings& s, const std::string& v) {
         s.feeds_allow_loopback = parse_bool("feeds-allow-loopback", v);
       }},
      {"feed-refresh", "TUVO_FEED_REFRESH", "SECONDS",
       "read a calendar feed again when its copy is older than SECONDS (default 900)",
       [](Settings& s, const std::string& v) {
         s.feed_refresh = std::chrono::seconds(parse_number("feed-refresh", v, 1, 7 * 86400));
       }},
      {"ai-base-url", "TUVO_AI_BASE_URL", "URL",
       "the assistant's model server, speaking the chat-completions protocol, e.g. "
       "http://127.0.0.1:8080/v1 (default none: the built-in engine answers)",
       [](Settings& s, const std::string& v) { s.ai_base_url = ai_base_url(v); }},
      {"ai-model", "TUVO_AI_MODEL", "NAME", "the model the assistant asks for",
       [](Settings& s, const std::string& v) { s.ai_model = v; }},
      {"ai-key-file", "TUVO_AI_KEY_FILE", "FILE",
       "file holding the model server's key (or set TUVO_AI_KEY; default none)",
       [](Settings& s, const std::string& v) { s.ai_key_file = v; }},
      {"ai-timeout", "TUVO_AI_TIMEOUT", "SECONDS",
       "longest wait for one answer of the model (default 60)",
       [](Settings& s, const std::string& v) {
         s.ai_timeout = std::chrono::seconds(parse_number("ai-timeout", v, 1, 3600));
       }},
      {"ai-turn-time", "TUVO_AI_TURN_TIME", "SECONDS",
       "longest time one assistant turn may take in all (default 120)",
       [](Settings& s, const std::string& v) {
         s.ai_turn_time = std::chrono::seconds(parse_number("ai-turn-time", v, 1, 3600));
       }},
      {"ai-tool-rounds", "TUVO_AI_TOOL_ROUNDS", "N",
       "requests to the model in one assistant turn at most (default 8)",
       [](Settings& s, const std::string& v) {
         s.ai_tool_rounds = parse_number("ai-tool-rounds", v, 1, 64);
       }},
      {"ai-engine", "TUVO_AI_ENGINE", "on|off",
       "the built-in assistant that works without a model (default on)",
       [](Settings& s, const std::string& v) { s.ai_engine = parse_bool("ai-engine", v); }},
      {"ai-turns-per-hour", "TUVO_AI_TURNS_PER_HOUR", "N",
       "assistant turns one person may take per hour (default 200)",
       [](Settings& s, const std::string& v) {
         s.ai_turns_per_hour = parse_number("ai-turns-per-hour", v, 1, kMaxLimit);
       }},
      {"ai-parallel-turns", "TUVO_AI_PARALLEL_TURNS", "N",
       "assistant turns in progress at once (default half the workers, at least 1)",
       [](Settings& s, const std::string& v) {
         s.ai_parallel_turns = parse_number("ai-parallel-turns", v, 1, 256);
       }},
      {"hash-slots", "TUVO_HASH_SLOTS", "N",
       "passwords hashed at once, below --workers (default half the workers, at least 1)",
       [](Settings& s, const std::string& v) {
         s.limits.hash_slots = parse_number("hash-slots", v, 1, 255);
       }},
  };
  return all;
}

// The model server's key: TUVO_AI_KEY, else the first line of --ai-key-file.
std::string read_ai_key(const Settings& s, const EnvLookup& env) {
  if (auto key = env("TUVO_AI_KEY"); key && !trim(*key).empty()) return std::string(trim(*key));
  if (s.ai_key_file.empty()) return {};
  std::ifstream in(s.ai_key_file);
  std::string line;
  if (!in || !std::getline(in, line)) {
    throw std::invalid_argument("--ai-key-file: cannot read " + s.ai_key_file);
  }
  return std::string(trim(line));
}

// Takes the first usable base: XDG_DATA_HOME, then the home folder, then a path relative to the
// current directory. A variable that is set but empty counts as unset; otherwise the result would
// be a folder directly under the root.
std::string default_data_dir(const EnvLookup& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return *xdg + "/tuvo-server";
  if (auto home = env("HOME"); home && !home->empty()) {
    return *home + "/.local/share/tuvo-server";
  }
  return "tuvo-server-data";
}

std::string host_of(const std::string& origin) {
  auto rest = origin.substr(origin.find("://") + 3);
  const auto end = rest.find_first_of(":/");
  return end == std::string::npos ? rest : rest.substr(0, end);
}

}  // namespace

bool Settings::secure_cookies() const { return starts_with_icase(public_origin, "https://"); }

std::size_t Settings::hash_slots() const {
  if (limits.hash_slots > 0) return limits.hash_slots;
  return std::max<std::size_t>(1, workers / 2);
}

std::size_t Settings::database_connections() const {
  return db_connections > 0 ? db_connections : workers;
}

std::size_t Settings::assistant_turns() const {
  if (ai_parallel_turns > 0) return ai_parallel_turns;
  return std::max<std::size_t>(1, workers / 2);
}

std::string usage_text() {
  std::string out =
      "Usage: tuvo-server [options]\n\n"
      "The Tuvo reference service. Every option can also be set through the environment\n"
      "variable shown; a command-line option wins.\n\n";
  for (const auto& f : flags()) {
    std::string left = std::string("  --") + f.name + " " + f.value_name;
    if (left.size() < 34) left.resize(34, ' ');
    out += left + " " + f.help + " [" + f.env + "]\n";
  }
  out += "  --list-routes                    print the API's routes (method, path, access)\n";
  out += "  --help                           show this text\n";
  out += "  --version                        show the version\n";
  out +=
      "\n  tuvo-server migrate-to URL [options]\n"
      "      copies every table of the SQLite database (--database, or DATA/tuvo.db) into the\n"
      "      empty database at URL (e.g. postgresql://user:password@host/db), then checks that\n"
      "      every table's row count matches. Stop the service using the file first.\n\n";
  return out;
}

ParseOutcome parse_settings(const std::vector<std::string>& args, const EnvLookup& env) {
  ParseOutcome outcome;
  Settings s;
  try {
    for (const auto& f : flags()) {
      if (auto v = env(f.env); v && !v->empty()) f.apply(s, *v);
    }
    std::size_t first = 0;
    if (!args.empty() && args[0] == "migrate-to") {
      if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
        throw std::invalid_argument("migrate-to needs the database URL to copy into");
      }
      s.migrate_to = args[1];
      first = 2;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (arg == "--help" || arg == "-h") {
        outcome.message = usage_text();
        return outcome;
      }
      if (arg == "--version") {
        outcome.message = std::string("tuvo-server ") + TUVO_HOST_VERSION + "\n";
        return outcome;
      }
      if (arg == "--list-routes") {
        s.list_routes = true;
        continue;
      }
      if (arg.rfind("--", 0) != 0)
        throw std::invalid_argument("unexpected argument \"" + arg + "\"");
      auto name = arg.substr(2);
      std::optional<std::string> value;
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      const Flag* flag = nullptr;
      for (const auto& f : flags()) {
        if (name == f.name) flag = &f;
      }
      if (flag == nullptr) throw std::invalid_argument("unknown option --" + name);
      if (!value) {
        if (i + 1 >= args.size()) throw std::invalid_argument("--" + name + " needs a value");
        value = args[++i];
      }
      flag->apply(s, *value);
    }
    s.ai_key = read_ai_key(s, env);
  } catch (const std::invalid_argument& e) {
    outcome.message = std::string("tuvo-server: ") + e.what() + "\nTry tuvo-server --help.\n";
    outcome.exit_code = 2;
    return outcome;
  }
  if (s.workers > 1 && s.hash_slots() >= s.workers) {
    // Hashing must leave at least one worker for everything else.
    outcome.message = "tuvo-server: --hash-slots must be below --workers (" +
                      std::to_string(s.workers) + ")\nTry tuvo-server --help.\n";
    outcome.exit_code = 2;
    return outcome;
  }
  if (s.data_dir.empty()) s.data_dir = default_data_dir(env);
  if (s.database.empty()) s.database = s.data_dir + "/tuvo.db";
  if (s.secrets_key_file.empty()) s.secrets_key_file = s.data_dir + "/secrets.key";
  if (s.mail_from.empty()) s.mail_from = "Tuvo <no-reply@" + host_of(s.public_origin) + ">";
  outcome.settings = s;
  return outcome;
}

EnvLookup process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    // Keeps an unset variable distinct from an empty one, and building a std::string from a null
    // pointer is not allowed. The copy below stays valid even if the environment changes later.
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

}  // namespace tuvo::app
