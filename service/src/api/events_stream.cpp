// GET /api/events: the signed-in user's change events as a server-sent-events stream. The stream
// holds no thread while idle: events arrive through the Events hub and are written by the
// connection's I/O strand; the server adds keep-alive comments.
#include <mutex>
#include <string>
#include <vector>

#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "http/stream.hpp"

namespace tuvo::api {

namespace {

class EventStreamProducer final : public http::StreamProducer {
 public:
  EventStreamProducer(events::Events& hub, const std::string& user_id,
                      const std::string& session_id) {
    // Subscribed before the answer goes out, so nothing published meanwhile is missed.
    subscription_ = hub.subscribe(
        user_id, session_id,
        [this](const events::ChangeEvent& e) { deliver("data: " + events::to_json(e) + "\n\n"); },
        [this] { end(); });
  }

  ~EventStreamProducer() override { subscription_.reset(); }

  void attach(std::shared_ptr<http::StreamSink> sink) override {
    const std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
    sink_->send(": connected\n\n");
    for (auto& chunk : pending_) sink_->send(std::move(chunk));
    pending_.clear();
    if (ended_) sink_->close();
  }

 private:
  void deliver(std::string chunk) {
    const std::lock_guard lock(mutex_);
    if (sink_) {
      sink_->send(std::move(chunk));
    } else {
      pending_.push_back(std::move(chunk));
    }
  }

  void end() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    if (sink_) sink_->close();
  }

  std::mutex mutex_;
  std::shared_ptr<http::StreamSink> sink_;
  std::vector<std::string> pending_;
  bool ended_ = false;
  std::unique_ptr<events::Subscription> subscription_;  // last: released first
};

http::Response open_stream(Context& ctx) {
  return http::Response::event_stream(
      std::make_shared<EventStreamProducer>(ctx.deps().events, ctx.user_id(), ctx.session_id()));
}

void register_routes(Router& router, Deps&) { router.get("/events", open_stream); }

}  // namespace

TUVO_API_AREA(events_stream, register_routes);

}  // namespace tuvo::api
