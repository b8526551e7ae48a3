#pragma once
// POST /ai/chat's body and answer: the transcript (user and assistant messages), the approval
// with the calls approved, the window's description of the view; the reply, the actions with
// their task and note cards, whether data changed, and a proposal waiting for approval.
#include <nlohmann/json.hpp>

#include "assistant/assistant.hpp"

namespace tuvo::api {

inline constexpr std::size_t kChatBodyLimit = 4u << 20;

assistant::ChatRequest read_chat_request(const nlohmann::json& body);
nlohmann::json chat_answer_json(const assistant::TurnAnswer& answer);

}  // namespace tuvo::api
