#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "bridge/completion.hpp"

namespace tuvo::bridge {

// One call from the page: {"command": name, "args": {...}} as JSON text.
struct Invocation {
  std::string command;
  nlohmann::json args;
};

// Reads a message from the page. A message that is not such an object (or
// whose args are not an object) gives the error to reject with.
[[nodiscard]] std::variant<Invocation, CommandError> parse_invocation(std::string_view message);

// The reply handed back to the page script, which resolves or rejects the
// promise from it: {"ok":true,"value":...} or {"ok":false,"error":"..."}.
// Invalid UTF-8 in strings is replaced, never thrown on.
[[nodiscard]] std::string reply_envelope(const CommandOutcome& outcome);

}  // namespace tuvo::bridge
