#pragma once
// Change events across the instances sharing one database: delivered here at once (LocalEvents)
// and sent over the PeerChannel to the others, which deliver them to their own streams. Closing a
// session's or a user's streams travels the same way. After a gap in the channel every stream here
// is told to refetch everything ("all"): what it missed cannot be known.
#include "events/local_events.hpp"
#include "events/peer_channel.hpp"

namespace tuvo::events {

class SharedEvents final : public Events {
 public:
  // Registers its topics on `peers`; start the channel afterwards.
  SharedEvents(LocalEvents& local, PeerChannel& peers);

  void publish(const std::string& user_id, const ChangeEvent& event) override;
  std::unique_ptr<Subscription> subscribe(const std::string& user_id, const std::string& session_id,
                                          Listener on_event, Closer on_close) override;
  void close_session(const std::string& session_id) override;
  void close_user(const std::string& user_id) override;

 private:
  LocalEvents& local_;
  PeerChannel& peers_;
};

}  // namespace tuvo::events
