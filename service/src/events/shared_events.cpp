/*
 * Joins the local hub to the channel between instances. A change made here is delivered locally
 * first and then sent to the peers. A notice from a peer goes to the local hub only, so it is not
 * sent round again. Subscriptions live in the local hub alone.
 */
#include "events/shared_events.hpp"

#include <nlohmann/json.hpp>

namespace tuvo::events {

namespace {

constexpr const char* kEvent = "event";
constexpr const char* kCloseSession = "close-session";
constexpr const char* kCloseUser = "close-user";
// The origin is the client's own id, echoed back; one too long for a notice is left out (the
// writer then sees its own change as someone else's and refetches: harmless).
constexpr std::size_t kMaxOrigin = 1024;

}  // namespace

// The handlers capture this object, so it and the hub must outlive the channel's last callback.
SharedEvents::SharedEvents(LocalEvents& local, PeerChannel& peers) : local_(local), peers_(peers) {
  peers_.on(kEvent, [this](const std::string& payload) {
    // Text that is not JSON, or lacks user or scope, throws out of the handler; a missing origin
    // becomes empty.
    const auto j = nlohmann::json::parse(payload);
    local_.publish(j.at("user").get<std::string>(),
                   ChangeEvent{j.at("scope").get<std::string>(), j.value("origin", "")});
  });
  peers_.on(kCloseSession, [this](const std::string& id) { local_.close_session(id); });
  peers_.on(kCloseUser, [this](const std::string& id) { local_.close_user(id); });
  peers_.on_gap([this] { local_.publish_to_all(ChangeEvent{std::string(scope::all), ""}); });
}

void SharedEvents::publish(const std::string& user_id, const ChangeEvent& event) {
  local_.publish(user_id, event);
  nlohmann::json j{{"user", user_id}, {"scope", event.scope}};
  // An origin of 1024 bytes still travels and one of 1025 does not; local subscribers have already
  // received it in full.
  if (!event.origin.empty() && event.origin.size() <= kMaxOrigin) j["origin"] = event.origin;
  peers_.send(kEvent, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::unique_ptr<Subscription> SharedEvents::subscribe(const std::string& user_id,
                                                      const std::string& session_id,
                                                      Listener on_event, Closer on_close) {
  return local_.subscribe(user_id, session_id, std::move(on_event), std::move(on_close));
}

void SharedEvents::close_session(const std::string& session_id) {
  local_.close_session(session_id);
  // The payload is the bare id, not JSON, as the receiving handler expects.
  peers_.send(kCloseSession, session_id);
}

void SharedEvents::close_user(const std::string& user_id) {
  local_.close_user(user_id);
  peers_.send(kCloseUser, user_id);
}

}  // namespace tuvo::events
