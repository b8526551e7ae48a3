/*
 * Keeps a copy of each user's calendar feed in the database and recently used ones parsed in
 * memory. Readers call current(), which serves what is stored and queues a refresh when the copy
 * is missing, belongs to another address or is old. Worker threads take users from the queue,
 * fetch and parse the feed, store it and publish a change. One mutex guards the queue, the pending
 * set and the memory cache, and one condition variable wakes workers and waiters alike; database
 * and network work happens outside that mutex.
 */
#include "calendar/feed_service.hpp"

#include <exception>

#include "domain/instant.hpp"
#include "events/events.hpp"
#include "store/calendar.hpp"
#include "store/database.hpp"
#include "util/log.hpp"
#include "util/secret_box.hpp"

namespace tuvo::calendar {

namespace {

// A time that can't be parsed counts as old, so a damaged value leads to a refresh instead of
// blocking it.
bool older_than(const std::string& instant, std::chrono::seconds age) {
  const auto at = domain::parseInstant(instant);
  return !at || domain::nowInstant() - *at >= age;
}

}  // namespace

FeedService::FeedService(store::Database& db, events::Events& events, const SecretBox& secrets,
                         FeedSettings settings)
    : db_(db), events_(events), secrets_(secrets), settings_(std::move(settings)) {
  // Set before the threads start, because they read settings_.fetch without a lock. At least one
  // thread is started even when the setting is 0; otherwise queued users would wait forever.
  settings_.fetch.cancelled = [this] { return stop_fetches_.load(); };
  const std::size_t threads = settings_.threads == 0 ? 1 : settings_.threads;
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

FeedService::~FeedService() {
  {
    // Set under the mutex so that a thread between testing its condition and going to sleep can't
    // miss the wake-up. stop_fetches_ then lets a running fetch give up, so the joins need not
    // wait for it to complete. Users still in the queue are not refreshed.
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  stop_fetches_ = true;
  changed_.notify_all();
  for (auto& t : threads_) t.join();
}

// Sends no validators, so the whole body is asked for. Fetch and parse errors pass to the caller,
// and nothing is stored or remembered here.
FreshFeed FeedService::fetch_now(const std::string& url) const {
  auto fetched = net::fetch_outside(url, {}, settings_.fetch);
  FreshFeed out;
  out.feed = IcalFeed::parse(fetched.body);
  out.body = std::move(fetched.body);
  out.validators = std::move(fetched.validators);
  return out;
}

void FeedService::replaced(const std::string& user_id, const std::optional<std::string>& digest,
                           std::shared_ptr<const IcalFeed> fresh) {
  {
    const std::scoped_lock lock(mutex_);
    if (const auto it = memory_.find(user_id); it != memory_.end()) {
      lru_.erase(it->second.lru);
      memory_.erase(it);
    }
  }
  // The parsed feed is kept only if the database already holds a fetched copy with this digest, so
  // the new copy must be stored before this call. Otherwise the user's old entry is just dropped.
  if (!digest || !fresh) return;
  const auto copy = db_.read([&](soci::session& sql) { return store::feed_copy(sql, user_id); });
  if (copy && copy->feed_digest == *digest && copy->fetched_at) {
    remember(user_id, *digest, *copy->fetched_at, std::move(fresh));
  }
}

std::shared_ptr<const IcalFeed> FeedService::remembered(const std::string& user_id,
                                                        const std::string& digest,
                                                        const std::string& fetched_at) {
  const std::scoped_lock lock(mutex_);
  const auto it = memory_.find(user_id);
  // Both the address digest and the fetch time must match the database row, so an entry parsed
  // from an earlier copy is not served once a newer one is stored.
  if (it == memory_.end() || it->second.digest != digest || it->second.fetched_at != fetched_at) {
    return nullptr;
  }
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  return it->second.feed;
}

void FeedService::remember(const std::string& user_id, const std::string& digest,
                           const std::string& fetched_at, std::shared_ptr<const IcalFeed> feed) {
  const std::scoped_lock lock(mutex_);
  if (const auto it = memory_.find(user_id); it != memory_.end()) {
    lru_.erase(it->second.lru);
    memory_.erase(it);
  }
  // The front of lru_ is the most recently used user, and each entry keeps an iterator to its own
  // node, so the node must exist before the entry is built.
  lru_.push_front(user_id);
  memory_.emplace(user_id, Entry{digest, fetched_at, std::move(feed), lru_.begin()});
  // With room for two, adding C after A and B evicts A. With room for none the new entry goes at
  // once, though callers keep their own shared pointer. The map entry is erased first because its
  // key is read from the list node.
  while (memory_.size() > settings_.memory_entries && !lru_.empty()) {
    memory_.erase(lru_.back());
    lru_.pop_back();
  }
}

FeedState FeedService::current(const std::string& user_id,
                               std::chrono::milliseconds wait_for_first) {
  // Runs at most twice: the first pass may wait for a refresh, the second returns whatever it
  // finds.
  for (int attempt = 0;; ++attempt) {
    struct Seen {
      store::CalendarPrefsRow prefs;
      std::optional<store::FeedCopyRow> copy;
    };
    const auto seen = db_.read([&](soci::session& sql) {
      return Seen{store::calendar_prefs(sql, user_id), store::feed_copy(sql, user_id)};
    });
    FeedState state;
    if (!seen.prefs.feed_digest) return state;
    state.configured = true;
    const std::string& digest = *seen.prefs.feed_digest;
    const bool usable = seen.copy && seen.copy->feed_digest == digest;
    if (usable) {
      state.error = seen.copy->last_error;
      if (seen.copy->fetched_at) {
        state.feed = remembered(user_id, digest, *seen.copy->fetched_at);
        if (!state.feed) {
          // The body is loaded separately, so a hit in memory doesn't have to read it.
          const auto body = db_.read(
              [&](soci::session& sql) { return store::feed_copy_body(sql, user_id, digest); });
          if (body) {
            try {
              state.feed = IcalFeed::parse(*body);
              remember(user_id, digest, *seen.copy->fetched_at, state.feed);
            } catch (const FeedParseError& e) {
              state.error = e.what();
            }
          }
        }
      }
    }
    // An old copy is still returned at once while its refresh runs in the background. The test of
    // usable comes first because there may be no copy to dereference.
    if (!usable || older_than(seen.copy->checked_at, settings_.refresh_after)) queue(user_id);
    if (state.feed || state.error || attempt > 0 || wait_for_first.count() <= 0) return state;

    // No copy yet: wait for the refresh to finish, then look once more.
    std::unique_lock lock(mutex_);
    // run() removes the user from pending_ after success and failure alike, so a failed fetch ends
    // this wait too.
    changed_.wait_for(lock, wait_for_first,
                      [&] { return stopping_ || pending_.count(user_id) == 0; });
  }
}

void FeedService::queue(const std::string& user_id) {
  {
    const std::scoped_lock lock(mutex_);
    // A user stays in pending_ from here until the refresh has finished, so repeated reads don't
    // queue the same user twice.
    if (stopping_ || !pending_.insert(user_id).second) return;
    queue_.push_back(user_id);
  }
  // Workers, readers and drain() share this condition variable; waking just one thread could pick
  // one that has no use for the change.
  changed_.notify_all();
}

void FeedService::drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || pending_.empty(); });
}

void FeedService::run() {
  for (;;) {
    std::string user_id;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      user_id = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      // An exception must not escape the thread function, which would end the process, nor skip
      // the erase below, which would keep the user from being queued again.
      refresh(user_id);
    } catch (const std::exception& e) {
      log_error(std::string("calendar feed refresh failed: ") + e.what());
    }
    {
      const std::scoped_lock lock(mutex_);
      pending_.erase(user_id);
    }
    changed_.notify_all();
  }
}

void FeedService::refresh(const std::string& user_id) {
  struct Seen {
    store::CalendarPrefsRow prefs;
    std::optional<store::FeedCopyRow> copy;
  };
  const auto seen = db_.read([&](soci::session& sql) {
    return Seen{store::calendar_prefs(sql, user_id), store::feed_copy(sql, user_id)};
  });
  if (!seen.prefs.feed_digest || !seen.prefs.feed_url_sealed) return;
  const std::string digest = *seen.prefs.feed_digest;
  const std::string now = domain::formatInstant(domain::nowInstant());
  const auto checked = [&](const std::optional<std::string>& error) {
    db_.write([&](soci::session& sql) {
      store::mark_feed_checked(sql, user_id, digest, now, std::nullopt, error);
    });
  };
  const auto url = secrets_.open(*seen.prefs.feed_url_sealed);
  if (!url) {
    checked("The saved feed address can't be read any more. Please enter it again.");
    return;
  }
  net::Validators since;
  const bool same = seen.copy && seen.copy->feed_digest == digest;
  // Validators are sent only when a body from this same address is stored; otherwise a "not
  // modified" answer would leave nothing to serve.
  if (same && seen.copy->fetched_at) {
    since.etag = seen.copy->etag;
    since.last_modified = seen.copy->last_modified;
  }
  net::FetchResult fetched;
  try {
    fetched = net::fetch_outside(*url, since, settings_.fetch);
  } catch (const net::FetchError& e) {
    checked(std::string(e.what()));
    return;
  }
  if (fetched.not_modified) {
    checked(std::nullopt);
    return;
  }
  std::shared_ptr<const IcalFeed> feed;
  try {
    // Parsed before anything is written, so an unreadable body never replaces the last good copy.
    feed = IcalFeed::parse(fetched.body);
  } catch (const FeedParseError& e) {
    checked(std::string(e.what()));
    return;
  }
  const bool stored = db_.write([&](soci::session& sql) {
    // The address may have changed while this one was being read.
    if (store::calendar_prefs(sql, user_id).feed_digest != digest) return false;
    store::FeedCopyRow row;
    row.feed_digest = digest;
    row.body = std::move(fetched.body);
    row.etag = fetched.validators.etag;
    row.last_modified = fetched.validators.last_modified;
    row.fetched_at = now;
    row.checked_at = now;
    store::put_feed_copy(sql, user_id, row);
    return true;
  });
  if (!stored) return;
  // Uses the same time as the stored row, which remembered() compares. The event goes out last, so
  // a client that reads again finds the new copy; unchanged feeds and errors publish nothing.
  remember(user_id, digest, now, std::move(feed));
  events_.publish(user_id, events::ChangeEvent{std::string(events::scope::calendar), ""});
}

}  // namespace tuvo::calendar
