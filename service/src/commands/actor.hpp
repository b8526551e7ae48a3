#pragma once
// What every command is given: who asks (the signed-in user, the window the request came from,
// the time zone the request names) and the database and change events it writes to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/instant.hpp"
#include "events/events.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

struct Actor {
  store::Database& db;
  events::Events& events;
  std::string user_id;
  std::string client_id;                 // stamped on change events as their origin; may be empty
  std::optional<std::string> time_zone;  // the request's IANA zone, when it names a known one
  // Who the write is for in the task's history and comments: "app" (the person, through the
  // interface), "tuvo" (the assistant, on the person's behalf) or "api" (the programming
  // interface).
  std::string source = kSourceApp;

  static constexpr const char* kSourceApp = "app";
  static constexpr const char* kSourceAssistant = "tuvo";
  static constexpr const char* kSourceApi = "api";

  // Tells the user's open windows to refetch `scope`. Call after the write has committed.
  void publish(std::string_view scope) const;
  // Tells each of these users (e.g. a shared list's people); duplicates are told once.
  void publish(std::string_view scope, const std::vector<std::string>& user_ids) const;
};

// The instant of one write, as an instant and as the text rows keep.
struct WriteClock {
  domain::Instant instant = domain::nowInstant();
  std::string text = domain::formatInstant(instant);
};

}  // namespace tuvo::commands
