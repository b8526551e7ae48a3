/*
 * Drives the exchange between the chat model and the tools. run_turn asks the model for a reply,
 * runs the calls that need no approval, adds their results to the conversation and asks again,
 * until the model answers in words or a limit is reached. Calls that need approval are described
 * and returned as a proposal, which ends the turn. run_approved takes such calls as JSON, in the
 * shape calls_json writes, and checks each again before running it. Whether anything was changed
 * is carried along, as it decides how failures are told.
 */
#include "assistant/turn.hpp"

#include "assistant/arg_schema.hpp"
#include "assistant/prompt.hpp"
#include "assistant/toolbox.hpp"
#include "http/api_error.hpp"
#include "util/log.hpp"

namespace tuvo::assistant {

namespace {

using Clock = std::chrono::steady_clock;

const char* kTooManySteps =
    "I stopped there: that took more steps than I take in one go. Tell me to carry on if there's "
    "more to do.";
// Used only when something was already changed; a turn that ran out of time without changes throws
// instead.
const char* kOutOfTime =
    "That took me too long, so I stopped before finishing. Here's what I got done — ask me again "
    "for the rest.";

struct RunOutcome {
  std::string content;  // the tool message
  ToolResult result;
  bool failed = false;
};

// Runs one call, turning the service's refusals into a result the model can read.
RunOutcome run_call(const ToolSpec& tool, ToolContext& ctx, const nlohmann::json& args) {
  try {
    auto result = tool.run(ctx, args);
    // Members of a braced list are evaluated from left to right, so the text is made before the
    // result is moved away. Keep this order.
    return {quoted_result(result.data), std::move(result), false};
  } catch (const http::ApiError& e) {
    ToolResult failed;
    // A failed read is told to the model alone; a failed change is also shown to the person as an
    // action.
    if (tool.kind != ToolKind::Read) failed.actions.push_back({tool.name, false, e.what(), {}, {}});
    return {error_result(e.what()), std::move(failed), true};
  }
}

std::string proposal_summary(const std::vector<ProposedCall>& calls) {
  // Goes by tool names, so a new tool that removes or replaces something gets the warning only if
  // its name begins with "delete_" or is added here.
  const bool removes = std::any_of(calls.begin(), calls.end(), [](const ProposedCall& c) {
    return c.tool.rfind("delete_", 0) == 0 || c.tool == "update_note";
  });
  std::string out = calls.size() == 1 ? "**Shall I go ahead with this?**"
                                      : "**Shall I go ahead with these " +
                                            std::to_string(calls.size()) + " changes?**";
  if (removes) out += " What's deleted or replaced can't be brought back.";
  return out;
}

}  // namespace

nlohmann::json Proposal::calls_json() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& c : calls) out.push_back({{"tool", c.tool}, {"args", c.args}});
  return out;
}

// The order matters: a null tool must be caught before its schema is used, and arguments that
// could not be read are reported as such before they are held against it. No value means the call
// may run.
std::optional<std::string> call_error(const ToolSpec* tool, const ToolCall& call) {
  if (tool == nullptr) return "There is no tool called \"" + call.name + "\".";
  if (!call.args_error.empty()) return call.args_error;
  return schema_error(tool->parameters, call.args);
}

TurnAnswer run_turn(ChatModel& model, ToolContext& ctx, std::vector<ModelMessage> conversation,
                    const TurnLimits& limits) {
  // One deadline covers all rounds, and each request gets what is left of it: with 60 seconds
  // allowed and 45 used, the next gets 15000 ms. The steady clock keeps changes of the system time
  // out of it.
  const auto deadline = Clock::now() + limits.time;
  TurnAnswer answer;
  for (std::size_t round = 0; round < limits.rounds; ++round) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    ModelReply reply;
    try {
      // Thrown inside the try so that running out of time between rounds takes the same path as a
      // timeout in the model.
      if (left.count() <= 0)
        throw ModelError(ModelError::Kind::Timeout, "the turn ran out of time");
      reply = model.next(conversation, all_tools(), left);
    } catch (const ModelError& e) {
      // With nothing changed the caller gets the error. Once something was changed, the answer
      // must come back instead, or the person would not learn which changes were made.
      if (!answer.changed) throw;
      answer.reply = e.kind() == ModelError::Kind::Timeout
                         ? kOutOfTime
                         : "I lost my train of thought before finishing. Here's what I got done — "
                           "ask me again for the rest.";
      return answer;
    }
    if (reply.tool_calls.empty()) {
      if (!reply.content.empty()) {
        answer.reply = reply.content;
      } else {
        answer.reply = answer.changed
                           ? "Done."
                           : "I'm not sure what to say to that — could you put it another way?";
      }
      return answer;
    }

    // The model's own message has to stand before the tool messages, which refer to its calls by
    // id.
    conversation.push_back({"assistant", reply.content, reply.tool_calls, ""});
    std::vector<ProposedCall> proposed;
    for (const auto& call : reply.tool_calls) {
      const ToolSpec* tool = find_tool(call.name);
      std::string content;
      if (const auto error = call_error(tool, call)) {
        content = error_result(*error);
      } else if (tool->kind == ToolKind::NeedsApproval) {
        try {
          // describe is evaluated before anything is added, so if it throws, the call is not
          // proposed and the model gets the reason.
          proposed.push_back({tool->name, call.args, tool->describe(ctx, call.args)});
          content = error_result("Waiting for the person's approval; nothing has been done yet.");
        } catch (const http::ApiError& e) {
          content = error_result(e.what());
        }
      } else {
        auto outcome = run_call(*tool, ctx, call.args);
        content = std::move(outcome.content);
        answer.changed = answer.changed || outcome.result.changed;
        for (auto& a : outcome.result.actions) answer.actions.push_back(std::move(a));
      }
      conversation.push_back({"tool", content, {}, call.id});
    }
    // Checked after the loop, so one proposal holds all waiting calls of this reply, and calls
    // that need no approval have already run.
    if (!proposed.empty()) {
      answer.reply = reply.content.empty() ? "I need your OK before I do this." : reply.content;
      // The summary is made before the calls are moved, again by the left-to-right order in
      // braces.
      answer.confirm = Proposal{proposal_summary(proposed), std::move(proposed)};
      return answer;
    }
  }
  answer.reply = kTooManySteps;
  return answer;
}

TurnAnswer run_approved(ToolContext& ctx, const nlohmann::json& calls) {
  TurnAnswer answer;
  std::size_t failures = 0;
  for (const auto& item : calls) {
    // A missing tool name becomes "" and missing arguments an empty object, so such an entry goes
    // through the same checks as the rest.
    ToolCall call{"", item.value("tool", std::string()),
                  item.value("args", nlohmann::json::object()), ""};
    const ToolSpec* tool = find_tool(call.name);
    auto error = call_error(tool, call);
    // The tool is non-null here, since call_error gave no error. Kinds other than NeedsApproval
    // are refused, so this path runs only tools that ask first.
    if (!error && tool->kind != ToolKind::NeedsApproval) error = "That change needs no approval.";
    if (error) {
      answer.actions.push_back({call.name, false, *error, {}, {}});
      ++failures;
      // A refused call doesn't stop the ones after it.
      continue;
    }
    auto outcome = run_call(*tool, ctx, call.args);
    failures += outcome.failed ? 1 : 0;
    answer.changed = answer.changed || outcome.result.changed;
    for (auto& a : outcome.result.actions) answer.actions.push_back(std::move(a));
  }
  if (failures == 0) {
    answer.reply = "Done.";
  } else if (answer.changed) {
    answer.reply = "I made most of those changes, but not all of them — see below.";
  } else {
    answer.reply = "I couldn't make those changes — see below.";
  }
  return answer;
}

}  // namespace tuvo::assistant
