#pragma once
// What a conversation turn is made of: the messages the person's window sends, the messages the
// model is given (with tool calls and their results), what the model answers, and the ways a
// model request fails.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuvo::assistant {

// One message of the transcript the window sends (role "user" or "assistant").
struct ChatMessage {
  std::string role;
  std::string content;
};

struct ToolCall {
  std::string id;    // the model's id of the call, echoed with its result
  std::string name;  // the tool
  nlohmann::json args = nlohmann::json::object();
  std::string args_error;  // set when the model's arguments were not a JSON object
};

// A message as the model sees it: "system", "user", "assistant" (with the calls it made) or
// "tool" (the result of one call, for `tool_call_id`).
struct ModelMessage {
  std::string role;
  std::string content;
  std::vector<ToolCall> tool_calls;
  std::string tool_call_id;
};

// The model's next step: text for the person, or tool calls to run first (or both).
struct ModelReply {
  std::string content;
  std::vector<ToolCall> tool_calls;
};

class ModelError : public std::runtime_error {
 public:
  enum class Kind {
    Timeout,      // no answer in time
    Unreachable,  // no answer, or not one we can read
    Quota,        // the model server's usage limit was reached
  };
  ModelError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace tuvo::assistant
