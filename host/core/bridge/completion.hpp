#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace tuvo::bridge {

// What a command answers: its JSON result, or a plain error string that
// rejects the page's promise.
struct CommandError {
  std::string message;
  bool operator==(const CommandError&) const = default;
};
// Results keep their keys in the order the command wrote them, so the page sees
// e.g. api_request's status, headers, body in that order.
using CommandValue = nlohmann::ordered_json;
using CommandOutcome = std::variant<CommandValue, CommandError>;

// The one-shot reply channel handed to a command. It may be copied and moved
// to any thread; the first resolve() or reject() wins and later calls are
// ignored. If every copy is dropped without an answer, the invocation is
// rejected so that the page's promise never hangs.
class Completion {
 public:
  using Sink = std::function<void(CommandOutcome)>;

  explicit Completion(Sink sink);

  void resolve(CommandValue result) const;
  void reject(std::string message) const;
  void finish(CommandOutcome outcome) const;

  // True once an answer has been delivered.
  [[nodiscard]] bool done() const;

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace tuvo::bridge
