#pragma once
// Preferences that follow the user across devices: opaque JSON values under client-chosen keys.
#include <cstddef>
#include <string>

#include "commands/actor.hpp"

namespace tuvo::commands {

// Writes the value (JSON text) under the key; 400 TOO_MANY_PREFERENCES when the user already
// keeps `max_keys` other keys. Windows read preferences when they open; nothing is published.
void set_preference(const Actor& actor, const std::string& key, const std::string& value_json,
                    std::size_t max_keys);

}  // namespace tuvo::commands
