/*
 * Turns the page's JSON text into a command name with arguments, and a command's outcome back into
 * JSON text. Bad input becomes a CommandError value instead of an exception.
 */
#include "bridge/invocation.hpp"

namespace tuvo::bridge {

std::variant<Invocation, CommandError> parse_invocation(std::string_view message) {
  // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
  // next check catches it too.
  nlohmann::json parsed = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return CommandError{"invalid command message"};
  const auto command = parsed.find("command");
  if (command == parsed.end() || !command->is_string()) {
    return CommandError{"invalid command message: missing command name"};
  }
  Invocation invocation{command->get<std::string>(), nlohmann::json::object()};
  // Missing or null args keep the empty object set above, so a parsed Invocation carries an object
  // in either case.
  if (const auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) {
    if (!args->is_object()) {
      return CommandError{"invalid args for command " + invocation.command +
                          ": expected an object"};
    }
    invocation.args = std::move(*args);
  }
  return invocation;
}

std::string reply_envelope(const CommandOutcome& outcome) {
  nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
  if (const auto* value = std::get_if<CommandValue>(&outcome)) {
    envelope["ok"] = true;
    envelope["value"] = *value;
  } else {
    envelope["ok"] = false;
    envelope["error"] = std::get<CommandError>(outcome).message;
  }
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tuvo::bridge
