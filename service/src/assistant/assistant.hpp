#pragma once
// The assistant behind POST /ai/chat: which model answers (the configured model server, else the
// built-in engine, else none), how many turns a person may take an hour and how many run at
// once, and one turn from the request to the answer — or, on approval, the proposed calls run.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api_core/context.hpp"
#include "assistant/conversation.hpp"
#include "assistant/turn.hpp"
#include "auth/attempt_limiter.hpp"

namespace tuvo::app {
struct Settings;
}

namespace tuvo::assistant {

struct ChatRequest {
  std::vector<ChatMessage> messages;
  bool confirm = false;
  nlohmann::json confirm_calls = nlohmann::json::array();  // [{tool, args}] when approving
  std::optional<std::string> context;
};

class Assistant {
 public:
  explicit Assistant(const app::Settings& settings);
  // Throws http::ApiError: AI_UNCONFIGURED (503), AI_QUOTA_EXCEEDED (429), AI_TIMEOUT (504),
  // AI_UNAVAILABLE (502), AI_CONFIRM_MISMATCH (409).
  TurnAnswer chat(api::Context& ctx, const ChatRequest& request);

 private:
  TurnAnswer turn(api::Context& ctx, ToolContext& tools, const ChatRequest& request);

  const app::Settings& settings_;
  auth::AttemptLimiter turns_per_hour_;
  std::atomic<std::size_t> running_{0};
};

// The digest a proposal is filed under: the person and the exact messages it was proposed after.
std::string conversation_digest(const std::string& user_id,
                                const std::vector<ChatMessage>& messages);

}  // namespace tuvo::assistant
