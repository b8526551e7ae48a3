/*
 * Issues random session tokens and resolves them through an in-memory cache in front of the
 * database. Only the token's SHA-256 digest is stored, and it is also the cache key. Ending
 * sessions changes the database first, then the local cache, then tells the peers. A generation
 * counter, raised by each invalidation, stops a lookup that began earlier from putting stale data
 * back.
 */
#include "auth/sessions.hpp"

#include <mutex>

#include <nlohmann/json.hpp>

#include "events/peer_channel.hpp"
#include "store/database.hpp"
#include "store/sessions.hpp"
#include "util/crypto.hpp"

namespace tuvo::auth {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenTextLength = 43;  // 32 bytes in unpadded base64url
constexpr std::size_t kCacheLimit = 200000;
constexpr const char* kSessionEnded = "session-ended";       // payload: the token's digest
constexpr const char* kUserSessionsEnded = "user-sessions";  // {"user", "keep"}

// Turns away text that cannot be a token before any hashing or database work is spent on it.
bool well_formed(std::string_view token) {
  if (token.size() != kTokenTextLength) return false;
  for (const char c : token) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Sessions::Sessions(store::Database& db, SessionSettings settings) : db_(db), settings_(settings) {}

Sessions::Created Sessions::create(const std::string& user_id) {
  Created created;
  created.token = random_token(kTokenBytes);
  const auto now = Clock::now();
  created.info.session_id = new_uuid();
  created.info.user_id = user_id;
  created.info.user_exists = true;
  created.info.expires_at = now + settings_.lifetime;
  const std::string hash = sha256_hex(created.token);
  const std::string now_text = format_instant(now);
  const std::string expires = format_instant(created.info.expires_at);
  // Read before the write, so that an invalidation arriving in between makes cache_put skip the
  // entry.
  const auto seen = generation();
  db_.write([&](soci::session& sql) {
    store::insert_session(sql, created.info.session_id, hash, user_id, now_text, expires);
  });
  cache_put(hash, created.info, seen);
  return created;
}

// Answers from the cache while the entry is younger than cache_ttl, else from the database. Age is
// measured on the steady clock, so setting the system clock does not stretch it, while expiry is
// compared with Clock. Unknown tokens are not cached and cost a query each time.
std::optional<SessionInfo> Sessions::resolve(std::string_view token) {
  if (!well_formed(token)) return std::nullopt;
  const std::string hash = sha256_hex(token);
  const auto now = Clock::now();
  const auto steady_now = std::chrono::steady_clock::now();
  std::uint64_t seen = 0;
  {
    const std::shared_lock lock(mutex_);
    // Must be read before the database is queried. If the session is ended between the query and
    // cache_put, the number has moved on and the old row is not cached.
    seen = generation_;
    if (auto it = cache_.find(hash);
        it != cache_.end() && steady_now - it->second.loaded < settings_.cache_ttl) {
      if (it->second.info.expires_at <= now) return std::nullopt;
      return it->second.info;
    }
  }
  auto row = db_.read([&](soci::session& sql) { return store::find_session(sql, hash); });
  if (!row) return std::nullopt;
  SessionInfo info;
  info.session_id = row->id;
  info.user_id = row->user_id;
  info.user_exists = row->user_exists;
  // An expiry that cannot be parsed becomes the epoch, so the session counts as expired.
  info.expires_at = parse_instant(row->expires_at).value_or(Clock::time_point{});
  if (info.expires_at <= now) return std::nullopt;
  cache_put(hash, info, seen);
  return info;
}

bool Sessions::slide(std::string_view token, SessionInfo& info) {
  const auto now = Clock::now();
  // Limits writes to about one per refresh_every. With a lifetime of 30 days and a refresh of 1
  // day, a session with 29.5 days left is left alone, and one with 29 days or less is extended to
  // 30 again.
  if (info.expires_at - now > settings_.lifetime - settings_.refresh_every) return false;
  info.expires_at = now + settings_.lifetime;
  const std::string expires = format_instant(info.expires_at);
  const std::string now_text = format_instant(now);
  const auto seen = generation();
  db_.write(
      [&](soci::session& sql) { store::extend_session(sql, info.session_id, expires, now_text); });
  cache_put(sha256_hex(token), info, seen);
  return true;
}

void Sessions::end(std::string_view token) {
  if (!well_formed(token)) return;
  const std::string hash = sha256_hex(token);
  db_.write([&](soci::session& sql) { store::delete_session(sql, hash); });
  // Comes after the delete; erased earlier, the entry could be loaded again from the row that is
  // still there.
  cache_erase(hash);
  tell_peers(kSessionEnded, hash);
}

std::vector<std::string> Sessions::end_all(const std::string& user_id,
                                           const std::string& keep_session_id) {
  auto ended = db_.write([&](soci::session& sql) {
    return store::delete_user_sessions(sql, user_id, keep_session_id);
  });
  drop_user(user_id, keep_session_id);
  tell_peers(kUserSessionsEnded,
             nlohmann::json{{"user", user_id}, {"keep", keep_session_id}}.dump());
  return ended;
}

// Leaves the database alone and drops only cached entries, so the next resolve reads the user's
// sessions afresh, user_exists included.
void Sessions::forget_user(const std::string& user_id) {
  drop_user(user_id, {});
  tell_peers(kUserSessionsEnded, nlohmann::json{{"user", user_id}, {"keep", ""}}.dump());
}

// The channel is not owned and must outlive its use here, and the handlers hold this object's
// address. They change only the local cache and send nothing, so a message does not bounce between
// instances.
void Sessions::share_with(events::PeerChannel& peers) {
  peers_ = &peers;
  peers.on(kSessionEnded, [this](const std::string& hash) { cache_erase(hash); });
  peers.on(kUserSessionsEnded, [this](const std::string& payload) {
    const auto j = nlohmann::json::parse(payload);
    drop_user(j.at("user").get<std::string>(), j.at("keep").get<std::string>());
  });
  // After a gap there is no telling which endings were missed, so the whole cache goes.
  peers.on_gap([this] {
    const std::unique_lock lock(mutex_);
    ++generation_;
    cache_.clear();
  });
}

// An empty keep_session_id spares nothing.
void Sessions::drop_user(const std::string& user_id, const std::string& keep_session_id) {
  const std::unique_lock lock(mutex_);
  ++generation_;
  std::erase_if(cache_, [&](const auto& item) {
    return item.second.info.user_id == user_id &&
           (keep_session_id.empty() || item.second.info.session_id != keep_session_id);
  });
}

void Sessions::tell_peers(const char* topic, const std::string& payload) {
  if (peers_ != nullptr) peers_->send(topic, payload);
}

long long Sessions::purge_expired() {
  const std::string now = now_instant();
  const auto removed =
      db_.write([&](soci::session& sql) { return store::delete_expired_sessions(sql, now); });
  const auto t = Clock::now();
  // No new generation is needed, because resolve checks the expiry itself before it caches or
  // returns an entry.
  const std::unique_lock lock(mutex_);
  std::erase_if(cache_, [&](const auto& item) { return item.second.info.expires_at <= t; });
  return removed;
}

std::uint64_t Sessions::generation() {
  const std::shared_lock lock(mutex_);
  return generation_;
}

void Sessions::cache_put(const std::string& hash, const SessionInfo& info, std::uint64_t seen) {
  const std::unique_lock lock(mutex_);
  // Skipping is harmless: the next resolve just reads the database again.
  if (generation_ != seen) return;
  // A full cache is emptied in one go, which costs extra queries but bounds memory without
  // tracking use.
  if (cache_.size() >= kCacheLimit) cache_.clear();
  cache_[hash] = CacheEntry{info, std::chrono::steady_clock::now()};
}

void Sessions::cache_erase(const std::string& hash) {
  const std::unique_lock lock(mutex_);
  ++generation_;  // even when absent: a lookup in flight may be about to store it
  cache_.erase(hash);
}

}  // namespace tuvo::auth
