#pragma once
// Each user's published calendar feed, read in the background and kept.
//
// Reads never fetch: they use the last copy (in memory, else from the database), and when that
// copy is older than `refresh_after` (or there is none) they queue a refresh, which background
// threads carry out with the copy's validators (ETag / Last-Modified), so an unchanged feed
// answers 304 and costs nothing. A refresh that brings a new copy tells the user's windows to
// refetch (change scope "calendar"). Only a read that finds no copy at all waits, briefly, for
// the refresh it queued.
//
// The address is opened from its sealed form only for the fetch and never logged.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "calendar/ical_feed.hpp"
#include "net/outbound_fetch.hpp"

namespace tuvo {
class SecretBox;
}
namespace tuvo::store {
class Database;
}
namespace tuvo::events {
class Events;
}

namespace tuvo::calendar {

struct FeedSettings {
  net::FetchOptions fetch;
  std::chrono::seconds refresh_after{15 * 60};
  std::size_t threads = 2;
  std::size_t memory_entries = 256;  // parsed feeds kept in memory
};

// What a read sees of the user's feed.
struct FeedState {
  bool configured = false;               // the user has a feed address
  std::shared_ptr<const IcalFeed> feed;  // the last good copy, if any
  std::optional<std::string> error;      // why the last try failed
};

// An address read just now (the settings save).
struct FreshFeed {
  std::string body;
  net::Validators validators;
  std::shared_ptr<const IcalFeed> feed;
};

class FeedService {
 public:
  FeedService(store::Database& db, events::Events& events, const SecretBox& secrets,
              FeedSettings settings);
  ~FeedService();
  FeedService(const FeedService&) = delete;
  FeedService& operator=(const FeedService&) = delete;

  const net::AddressPolicy& policy() const { return settings_.fetch.policy; }

  // Reads an address now (blocking): throws net::FetchError or FeedParseError.
  FreshFeed fetch_now(const std::string& url) const;
  // The user's address changed (or was removed): memory forgets the old copy; `fresh`, when
  // given, is the new one.
  void replaced(const std::string& user_id, const std::optional<std::string>& digest,
                std::shared_ptr<const IcalFeed> fresh);

  FeedState current(const std::string& user_id, std::chrono::milliseconds wait_for_first);

  // Finishes queued refreshes before returning (tests, shutdown); does not stop the threads.
  void drain();

 private:
  struct Entry {
    std::string digest;
    std::string fetched_at;
    std::shared_ptr<const IcalFeed> feed;
    std::list<std::string>::iterator lru;
  };

  void run();
  void refresh(const std::string& user_id);
  void queue(const std::string& user_id);
  std::shared_ptr<const IcalFeed> remembered(const std::string& user_id, const std::string& digest,
                                             const std::string& fetched_at);
  void remember(const std::string& user_id, const std::string& digest,
                const std::string& fetched_at, std::shared_ptr<const IcalFeed> feed);

  store::Database& db_;
  events::Events& events_;
  const SecretBox& secrets_;
  FeedSettings settings_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  std::set<std::string> pending_;  // queued or being refreshed
  bool stopping_ = false;
  std::atomic<bool> stop_fetches_{false};
  std::unordered_map<std::string, Entry> memory_;
  std::list<std::string> lru_;  // most recently used first
  std::vector<std::thread> threads_;
};

}  // namespace tuvo::calendar
