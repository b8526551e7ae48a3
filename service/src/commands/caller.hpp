#pragma once
// Who a command writes for, and where its change notices go: the signed-in user's open windows,
// stamped with the request's client id so the window that made the change ignores its own.
#include <string>
#include <string_view>

#include "events/events.hpp"

namespace tuvo::commands {

struct Caller {
  std::string user_id;
  std::string client_id;
  events::Events& events;

  void publish(std::string_view scope) const {
    events.publish(user_id, events::ChangeEvent{std::string(scope), client_id});
  }
};

}  // namespace tuvo::commands
