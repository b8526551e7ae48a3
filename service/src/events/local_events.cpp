/*
 * Delivers change events to subscribers held in one in-memory map. Subscribing adds an entry and
 * returns an object whose destruction removes it; publishing and closing walk the map and call the
 * stored callbacks. One mutex guards the map and the id counter. A callback must not call this hub
 * or destroy a subscription on its own thread, as that would lock the same mutex twice.
 */
#include "events/local_events.hpp"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuvo::events {

std::string to_json(const ChangeEvent& event) {
  nlohmann::json j{{"scope", event.scope}};
  if (!event.origin.empty()) j["origin"] = event.origin;
  // Invalid UTF-8 is replaced, where the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Holds a plain reference, so the hub must outlive its subscriptions.
class LocalEvents::LocalSubscription final : public Subscription {
 public:
  LocalSubscription(LocalEvents& hub, std::uint64_t id) : hub_(hub), id_(id) {}
  ~LocalSubscription() override { hub_.remove(id_); }

 private:
  LocalEvents& hub_;
  std::uint64_t id_;
};

// Callbacks run under the lock: once remove() returns, no callback of that entry is running or
// will run, so a subscriber may free what its callbacks use right after unsubscribing.
void LocalEvents::publish(const std::string& user_id, const ChangeEvent& event) {
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : entries_) {
    if (entry.user_id == user_id) entry.on_event(event);
  }
}

void LocalEvents::publish_to_all(const ChangeEvent& event) {
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : entries_) entry.on_event(event);
}

std::unique_ptr<Subscription> LocalEvents::subscribe(const std::string& user_id,
                                                     const std::string& session_id,
                                                     Listener on_event, Closer on_close) {
  const std::lock_guard lock(mutex_);
  // Ids grow with time: the session's oldest open subscriptions have the smallest.
  std::vector<std::uint64_t> open;
  for (const auto& [id, entry] : entries_) {
    // Entries already told to close stay in the map until released; counting them would close them
    // twice and use up the limit.
    if (entry.session_id == session_id && !entry.closing) open.push_back(id);
  }
  std::sort(open.begin(), open.end());
  // Makes room for the newcomer: with a limit of 8 and 8 open, one is closed and 7 remain. The
  // second test ends the loop when the limit is 0.
  for (std::size_t i = 0; open.size() - i >= max_per_session_ && i < open.size(); ++i) {
    auto& oldest = entries_.at(open[i]);
    oldest.closing = true;
    if (oldest.on_close) oldest.on_close();
  }
  const auto id = next_id_++;
  entries_.emplace(id, Entry{user_id, session_id, std::move(on_event), std::move(on_close)});
  return std::make_unique<LocalSubscription>(*this, id);
}

void LocalEvents::close_session(const std::string& session_id) {
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : entries_) {
    // Only asks the stream to end; the entry goes when its subscription is destroyed.
    if (entry.session_id == session_id && entry.on_close) entry.on_close();
  }
}

void LocalEvents::close_user(const std::string& user_id) {
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : entries_) {
    if (entry.user_id == user_id && entry.on_close) entry.on_close();
  }
}

std::size_t LocalEvents::subscriber_count() {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

void LocalEvents::remove(std::uint64_t id) {
  const std::lock_guard lock(mutex_);
  entries_.erase(id);
}

}  // namespace tuvo::events
