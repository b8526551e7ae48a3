#pragma once
// Notices between the instances of the service that share one database: a topic and a short
// text. Change events, session invalidations and closing event streams travel this way, so that
// several instances behind a load balancer behave as one service.
//
// Delivery is best effort and at most once: a notice that cannot be sent is logged and dropped,
// and one sent while a receiver was cut off never reaches it. A receiver learns of such a gap
// through on_gap() (once its channel is back) and must assume it missed anything.
#include <functional>
#include <string>

namespace tuvo::events {

class PeerChannel {
 public:
  using Handler = std::function<void(const std::string& payload)>;
  virtual ~PeerChannel() = default;

  // To every other instance (never back to this one). The payload must stay below 7,000 bytes.
  virtual void send(const std::string& topic, const std::string& payload) = 0;
  // Handlers run on the channel's own thread and must not block; register them before start().
  virtual void on(const std::string& topic, Handler handler) = 0;
  virtual void on_gap(std::function<void()> handler) = 0;
  virtual void start() = 0;
};

}  // namespace tuvo::events
