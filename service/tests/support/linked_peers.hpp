#pragma once
// Two instances' PeerChannels joined directly, for unit tests: what one sends, the other's
// handlers hear at once, on the sender's thread. gap() plays a reconnection after a lost channel.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/peer_channel.hpp"

namespace tuvo::test {

class LinkedPeers final : public events::PeerChannel {
 public:
  void link(LinkedPeers& other) { other_ = &other; }
  void send(const std::string& topic, const std::string& payload) override {
    ++sent;
    if (other_ == nullptr) return;
    for (const auto& handler : other_->handlers_[topic]) handler(payload);
  }
  void on(const std::string& topic, Handler handler) override {
    handlers_[topic].push_back(std::move(handler));
  }
  void on_gap(std::function<void()> handler) override { gaps_.push_back(std::move(handler)); }
  void start() override {}
  void gap() {
    for (const auto& handler : gaps_) handler();
  }
  int sent = 0;

 private:
  LinkedPeers* other_ = nullptr;
  std::map<std::string, std::vector<Handler>> handlers_;
  std::vector<std::function<void()>> gaps_;
};

// Joins two channels both ways.
inline void link_both(LinkedPeers& a, LinkedPeers& b) {
  a.link(b);
  b.link(a);
}

}  // namespace tuvo::test
