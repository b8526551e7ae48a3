/*
 * Delivers at most one answer per invocation to the sink. Copies of a Completion share one State,
 * and resolve(), reject() and finish() all meet in its finish(), where an atomic flag picks the
 * winner. The State destructor answers with an error if nobody did.
 */
#include "bridge/completion.hpp"

#include <utility>

namespace tuvo::bridge {

class Completion::State {
 public:
  explicit State(Sink sink) : sink_(std::move(sink)) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  State(State&&) = delete;
  State& operator=(State&&) = delete;

  ~State() {
    if (!answered_.exchange(true)) {
      deliver(CommandError{"the command ended without an answer"});
    }
  }

  void finish(CommandOutcome outcome) {
    // exchange sets the flag and returns its old value in one step, so of two threads answering
    // together only one sees false and delivers.
    if (answered_.exchange(true)) return;
    deliver(std::move(outcome));
  }

  [[nodiscard]] bool done() const { return answered_.load(); }

 private:
  void deliver(CommandOutcome outcome) noexcept {
    try {
      if (sink_) sink_(std::move(outcome));
    } catch (...) {
      // The sink belongs to the bridge; a failure there must not take down
      // the worker thread that finished the command.
    }
  }

  Sink sink_;
  std::atomic<bool> answered_{false};
};

Completion::Completion(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

void Completion::resolve(CommandValue result) const { state_->finish(std::move(result)); }

void Completion::reject(std::string message) const {
  state_->finish(CommandError{std::move(message)});
}

void Completion::finish(CommandOutcome outcome) const { state_->finish(std::move(outcome)); }

bool Completion::done() const { return state_->done(); }

}  // namespace tuvo::bridge
