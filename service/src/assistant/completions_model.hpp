#pragma once
// A model server that speaks the widely used chat-completions protocol with tool calls
// (POST {base}/chat/completions): a hosted one, or one on the person's own machine such as a
// llama.cpp server. The base address, model name, key and time limit are the operator's settings.
#include <chrono>
#include <string>

#include "assistant/chat_model.hpp"

namespace tuvo::assistant {

struct ModelServer {
  std::string base_url;  // e.g. "http://127.0.0.1:8080/v1"; "/chat/completions" is added
  std::string model;
  std::string key;  // sent as a bearer token when set; never logged
  std::chrono::milliseconds timeout{60000};
};

class CompletionsModel final : public ChatModel {
 public:
  explicit CompletionsModel(ModelServer server) : server_(std::move(server)) {}
  ModelReply next(const std::vector<ModelMessage>& conversation, const std::vector<ToolSpec>& tools,
                  std::chrono::milliseconds budget) override;

 private:
  ModelServer server_;
};

// The request body and the reading of an answer, apart for tests.
nlohmann::json completions_request(const ModelServer& server,
                                   const std::vector<ModelMessage>& conversation,
                                   const std::vector<ToolSpec>& tools);
// Throws ModelError (Unreachable) for an answer without a message.
ModelReply read_completion(const std::string& body);

}  // namespace tuvo::assistant
