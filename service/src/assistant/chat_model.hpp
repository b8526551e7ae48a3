#pragma once
// A language model as a turn sees it: given the conversation so far and the tools it may call,
// it answers with text, tool calls, or both. The model server (completions_model.hpp) and the
// built-in engine (builtin_engine.hpp) are the two kinds.
#include <chrono>
#include <vector>

#include "assistant/conversation.hpp"
#include "assistant/tool.hpp"

namespace tuvo::assistant {

class ChatModel {
 public:
  virtual ~ChatModel() = default;
  // Throws ModelError when no usable answer comes within `budget`.
  virtual ModelReply next(const std::vector<ModelMessage>& conversation,
                          const std::vector<ToolSpec>& tools, std::chrono::milliseconds budget) = 0;
};

}  // namespace tuvo::assistant
