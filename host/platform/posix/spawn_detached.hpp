#pragma once

#include <optional>
#include <string>

namespace tuvo::platform::posix {

// Starts `program argument` (found on PATH when it has no slash) without
// waiting for it, and reaps it in the background. Nothing when it started;
// else the system's words for why not.
std::optional<std::string> spawn_detached(const std::string& program, const std::string& argument);

}  // namespace tuvo::platform::posix
