#pragma once
// The assistant without a language model: it reads the everyday requests (engine_intents.hpp),
// calls the same tools a model would, and words its reply from their results. Anything else gets
// a short account of what it can do. It plays the model's part in a turn, so proposals, limits
// and change events work as they do with a model.
#include "assistant/chat_model.hpp"
#include "assistant/engine_intents.hpp"

#include <optional>
#include <string>

namespace tuvo::assistant {

// The reply to a request the engine does not understand.
extern const char* const kEngineFallback;

class BuiltInEngine final : public ChatModel {
 public:
  // `view`: the window's description of what the person looks at ("mark this done").
  BuiltInEngine(ToolContext& ctx, std::optional<std::string> view)
      : ctx_(ctx), view_(std::move(view)) {}
  ModelReply next(const std::vector<ModelMessage>& conversation, const std::vector<ToolSpec>& tools,
                  std::chrono::milliseconds budget) override;

 private:
  ModelReply first_step(const Intent& intent, const std::string& message);
  ModelReply add_task(const Intent& intent);
  ToolContext& ctx_;
  std::optional<std::string> view_;
};

}  // namespace tuvo::assistant
