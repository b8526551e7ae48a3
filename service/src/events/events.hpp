#pragma once
// Change events: after a write, the service tells the affected users' open windows which
// families of cached data to refetch ("tasks", "lists", "statuses", "workspaces",
// "notifications", "goals", "notes", "quotes", "time", "calendar", "all"). Events carry no data.
//
// Everything goes through this one interface. LocalEvents delivers within the process; a
// deployment with several processes on PostgreSQL can implement it with LISTEN/NOTIFY without
// touching handlers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tuvo::events {

// The scopes a client understands.
namespace scope {
inline constexpr std::string_view tasks = "tasks";
inline constexpr std::string_view lists = "lists";
inline constexpr std::string_view statuses = "statuses";
inline constexpr std::string_view workspaces = "workspaces";
inline constexpr std::string_view notifications = "notifications";
inline constexpr std::string_view goals = "goals";
inline constexpr std::string_view notes = "notes";
inline constexpr std::string_view quotes = "quotes";
inline constexpr std::string_view time = "time";
inline constexpr std::string_view calendar = "calendar";
inline constexpr std::string_view all = "all";
}  // namespace scope

struct ChangeEvent {
  std::string scope;
  std::string origin;  // the "x-client-id" of the request that caused it; may be empty
};

// {"scope": ..., "origin": ...}; origin is left out when empty.
std::string to_json(const ChangeEvent& event);

// Ends delivery when destroyed.
class Subscription {
 public:
  virtual ~Subscription() = default;
};

class Events {
 public:
  using Listener = std::function<void(const ChangeEvent&)>;
  using Closer = std::function<void()>;
  virtual ~Events() = default;

  virtual void publish(const std::string& user_id, const ChangeEvent& event) = 0;

  // Delivers the user's events to `on_event` until the subscription is destroyed. `on_close` is
  // called when the session's streams must end (sign-out, account deleted). Callbacks run on the
  // publisher's thread and must not block.
  virtual std::unique_ptr<Subscription> subscribe(const std::string& user_id,
                                                  const std::string& session_id, Listener on_event,
                                                  Closer on_close) = 0;

  virtual void close_session(const std::string& session_id) = 0;
  virtual void close_user(const std::string& user_id) = 0;
};

}  // namespace tuvo::events
