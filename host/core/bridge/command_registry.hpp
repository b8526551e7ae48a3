#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/completion.hpp"

namespace tuvo::bridge {

// A host command: takes the page's arguments object and answers exactly once
// through the completion, from any thread. Checking the arguments is the
// command's own business.
using Command = std::function<void(const nlohmann::json& args, Completion done)>;

// Commands by name. Filled once at start-up on the main thread, then only read,
// so dispatching needs no lock.
class CommandRegistry {
 public:
  // Registers a command; a second registration under the same name replaces
  // the first.
  void add(std::string name, Command command);

  [[nodiscard]] bool contains(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> names() const;

  // Runs the named command. An unknown name, or a command that throws before
  // answering, rejects through `done`.
  void dispatch(std::string_view name, const nlohmann::json& args, const Completion& done) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace tuvo::bridge
