#pragma once
// Sign-in sessions: a random 256-bit token in an HttpOnly cookie, stored as its SHA-256 digest,
// valid for a sliding 30 days. Lookups go through an in-memory cache in front of the database;
// every change made here (sign-out, ending a user's sessions, account deletion) updates the cache
// at once, and entries are re-read from the database after a short time. Instances sharing one
// database tell each other of every such change (share_with), so a sign-out anywhere is honoured
// everywhere at once; the short lifetime of entries covers a notice that was lost.
#include <chrono>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/time.hpp"

namespace tuvo::store {
class Database;
}
namespace tuvo::events {
class PeerChannel;
}

namespace tuvo::auth {

inline constexpr const char* kSessionCookie = "tuvo_session";

struct SessionInfo {
  std::string session_id;
  std::string user_id;
  bool user_exists = true;  // false once the account was deleted
  Clock::time_point expires_at;
};

struct SessionSettings {
  std::chrono::seconds lifetime = std::chrono::hours(24 * 30);
  // A session is extended (and its cookie re-sent) at most this often.
  std::chrono::seconds refresh_every = std::chrono::hours(1);
  // How long a cached lookup is trusted before the database is asked again.
  std::chrono::seconds cache_ttl = std::chrono::seconds(30);
};

class Sessions {
 public:
  Sessions(store::Database& db, SessionSettings settings);

  struct Created {
    std::string token;
    SessionInfo info;
  };
  Created create(const std::string& user_id);

  // The live session for a cookie token, or nothing (unknown, malformed or expired).
  std::optional<SessionInfo> resolve(std::string_view token);
  // Extends the session when due; true when it was extended (re-send the cookie).
  bool slide(std::string_view token, SessionInfo& info);

  void end(std::string_view token);
  // Ends every session of the user except `keep_session_id` (empty: all of them); answers the
  // ended sessions' ids (to close their event streams).
  std::vector<std::string> end_all(const std::string& user_id,
                                   const std::string& keep_session_id = {});
  // Drops cached entries of a user whose account changed (e.g. was deleted).
  void forget_user(const std::string& user_id);
  // Deletes expired sessions; returns how many.
  long long purge_expired();

  std::chrono::seconds lifetime() const { return settings_.lifetime; }

  // Sends every invalidation made here to the other instances and applies theirs; after a gap in
  // the channel the whole cache is dropped. Call before the channel starts.
  void share_with(events::PeerChannel& peers);

 private:
  struct CacheEntry {
    SessionInfo info;
    std::chrono::steady_clock::time_point loaded;
  };
  std::uint64_t generation();
  // Stores an entry read from the database, unless something was invalidated since `seen` (a
  // concurrent sign-out must not be undone by a slower lookup).
  void cache_put(const std::string& hash, const SessionInfo& info, std::uint64_t seen);
  void cache_erase(const std::string& hash);
  void drop_user(const std::string& user_id, const std::string& keep_session_id);
  void tell_peers(const char* topic, const std::string& payload);

  store::Database& db_;
  SessionSettings settings_;
  std::shared_mutex mutex_;
  std::unordered_map<std::string, CacheEntry> cache_;
  std::uint64_t generation_ = 0;  // bumped by every invalidation
  events::PeerChannel* peers_ = nullptr;
};

}  // namespace tuvo::auth
