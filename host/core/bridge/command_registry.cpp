/*
 * Maps names to commands and runs them for a caller that waits on a completion. dispatch() turns
 * an unknown name or an exception into a rejection, so neither escapes to its caller.
 */
#include "bridge/command_registry.hpp"

#include <exception>
#include <utility>

namespace tuvo::bridge {

void CommandRegistry::add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

bool CommandRegistry::contains(std::string_view name) const {
  return commands_.find(name) != commands_.end();
}

std::vector<std::string> CommandRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& entry : commands_) out.push_back(entry.first);
  return out;
}

void CommandRegistry::dispatch(std::string_view name, const nlohmann::json& args,
                               const Completion& done) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    done.reject("command " + std::string(name) + " not found");
    return;
  }
  try {
    // The command gets its own copy of done. If it answered before throwing, the rejection below
    // is ignored.
    found->second(args, done);
  } catch (const std::exception& e) {
    done.reject(e.what());
  } catch (...) {
    done.reject("command " + std::string(name) + " failed");
  }
}

}  // namespace tuvo::bridge
