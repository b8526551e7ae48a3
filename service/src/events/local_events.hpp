#pragma once
// In-process delivery of change events.
#include <mutex>
#include <unordered_map>

#include "events/events.hpp"

namespace tuvo::events {

class LocalEvents final : public Events {
 public:
  // A session may hold `max_per_session` subscriptions (its event streams); a new one beyond
  // that closes the session's oldest.
  explicit LocalEvents(std::size_t max_per_session = 8) : max_per_session_(max_per_session) {}

  void publish(const std::string& user_id, const ChangeEvent& event) override;
  std::unique_ptr<Subscription> subscribe(const std::string& user_id, const std::string& session_id,
                                          Listener on_event, Closer on_close) override;
  void close_session(const std::string& session_id) override;
  void close_user(const std::string& user_id) override;
  // To every open subscription, whoever its user.
  void publish_to_all(const ChangeEvent& event);

  std::size_t subscriber_count();

 private:
  class LocalSubscription;
  struct Entry {
    std::string user_id;
    std::string session_id;
    Listener on_event;
    Closer on_close;
    bool closing = false;  // told to close; gone once its subscription is released
  };
  // Called from the LocalSubscription destructor; it takes the mutex, so it waits for a publish
  // running on another thread.
  void remove(std::uint64_t id);

  std::size_t max_per_session_;
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  // Unordered, so one user's subscribers are called in no fixed order.
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace tuvo::events
