/*
 * Mirrors attempt counters between instances over a peer channel. A local change to a limiter
 * reaches its observer, which sends a JSON notice with limiter name, change, key and time; the
 * handler registered on the same topic applies arriving notices to the limiter of that name. The
 * observers hold a reference to the channel and the handler holds raw limiter pointers, so both
 * sides must outlive the traffic between them.
 */
#include "auth/shared_limits.hpp"

#include <chrono>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

namespace tuvo::auth {

namespace {

constexpr const char* kTopic = "limit";

using Change = AttemptLimiter::Change;
using SteadyTime = AttemptLimiter::TimePoint;

// Counters run on this process's steady clock; between instances events travel as wall-clock
// nanoseconds. One offset for the process's life keeps the conversion exact both ways, so a
// give-back names the very event it counted.
std::chrono::nanoseconds clock_offset() {
  static const auto offset = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch()) -
                             std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch());
  return offset;
}

long long to_wall(SteadyTime at) {
  return (std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()) +
          clock_offset())
      .count();
}

// Subtracts the receiver's own offset. An event at steady 5 s under a sender offset of 1000 s
// travels as 1005 s; a receiver with offset 990 s files it at 15 s on its clock.
SteadyTime from_wall(long long nanoseconds) {
  return SteadyTime(std::chrono::duration_cast<SteadyTime::duration>(
      std::chrono::nanoseconds(nanoseconds) - clock_offset()));
}

const char* change_name(Change change) {
  switch (change) {
    case Change::Take:
      return "take";
    case Change::GiveBack:
      return "give-back";
    case Change::Failure:
      return "failure";
    case Change::Clear:
      return "clear";
  }
  return "";
}

// Searches through change_name, so both directions share one spelling. A new kind of change must
// be added to the switch and to this list, or its notices are dropped on arrival.
std::optional<Change> change_named(const std::string& name) {
  for (const auto change : {Change::Take, Change::GiveBack, Change::Failure, Change::Clear}) {
    if (name == change_name(change)) return change;
  }
  return std::nullopt;
}

}  // namespace

void share_limits(const NamedLimiters& limiters, events::PeerChannel& peers) {
  auto by_name = std::make_shared<std::map<std::string, AttemptLimiter*>>();
  for (const auto& [name, limiter] : limiters) {
    (*by_name)[name] = limiter;
    limiter->observe([&peers, name = name](Change change, const std::string& key, SteadyTime at) {
      const nlohmann::json notice{
          {"limiter", name}, {"change", change_name(change)}, {"key", key}, {"at", to_wall(at)}};
      // By default dump throws on invalid UTF-8, which a key may contain; the replace handler
      // substitutes U+FFFD instead.
      peers.send(kTopic, notice.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
  }
  peers.on(kTopic, [by_name](const std::string& payload) {
    const auto notice = nlohmann::json::parse(payload);
    const auto it = by_name->find(notice.at("limiter").get<std::string>());
    const auto change = change_named(notice.at("change").get<std::string>());
    if (it == by_name->end() || !change) return;  // an instance of another version
    it->second->apply(*change, notice.at("key").get<std::string>(),
                      from_wall(notice.at("at").get<long long>()));
  });
}

}  // namespace tuvo::auth
