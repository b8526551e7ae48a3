#pragma once
// One conversation turn: the model is asked, the tools it calls run (reads and single changes at
// once), their results go back to it, and so on until it answers in words — within a bounded
// number of model requests and a bounded time. Tools that need approval are not run: the turn
// ends with them as a proposal. An approved proposal runs exactly its calls, without the model.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "assistant/chat_model.hpp"

namespace tuvo::assistant {

struct ProposedCall {
  std::string tool;
  nlohmann::json args;
  std::string detail;
};

struct Proposal {
  std::string summary;  // Markdown
  std::vector<ProposedCall> calls;
  // The calls as the window sends them back on approval: [{tool, args}].
  nlohmann::json calls_json() const;
};

struct TurnAnswer {
  std::string reply;  // Markdown
  std::vector<Action> actions;
  bool changed = false;
  std::optional<Proposal> confirm;
};

struct TurnLimits {
  std::size_t rounds = 8;
  std::chrono::milliseconds time{120000};
};

// `conversation` begins with the system messages. Throws ModelError when the model fails before
// anything changed; once something has, the turn answers with what was done instead.
TurnAnswer run_turn(ChatModel& model, ToolContext& ctx, std::vector<ModelMessage> conversation,
                    const TurnLimits& limits);

// Runs approved calls (each must be a tool that needs approval, with valid arguments).
TurnAnswer run_approved(ToolContext& ctx, const nlohmann::json& calls);

// Checks a call against its tool and its schema; the refusal message, or nothing.
std::optional<std::string> call_error(const ToolSpec* tool, const ToolCall& call);

}  // namespace tuvo::assistant
