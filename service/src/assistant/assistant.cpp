/*
 * Takes one chat request through the checks on configuration, hourly quota and free slots to an
 * answer. After them, chat either runs the calls the person has approved, or lets turn build the
 * conversation, pick the model and hand both to run_turn. An answer that proposes changes is saved
 * under a digest of the person and the messages, and a later approval has to claim it with the
 * same digest and calls. The slot counter and the hourly limiter are shared by the requests that
 * reach one Assistant.
 */
#include "assistant/assistant.hpp"

#include "app/settings.hpp"
#include "assistant/builtin_engine.hpp"
#include "assistant/completions_model.hpp"
#include "assistant/prompt.hpp"
#include "assistant/search_source.hpp"
#include "commands/assistant.hpp"
#include "commands/time_zone.hpp"
#include "http/api_error.hpp"
#include "util/crypto.hpp"

namespace tuvo::assistant {

namespace {

using http::ApiError;

ApiError quota_error(const std::string& message) { return {429, "AI_QUOTA_EXCEEDED", message}; }

// One of the turns allowed to run at once, given back when it ends.
class TurnSlot {
 public:
  // Counts itself in first and looks afterwards, so two requests can't both take the last slot.
  // With most = 2 and two turns running, fetch_add returns 2 and the turn is refused. The count is
  // taken back by hand because the destructor doesn't run when a constructor throws.
  TurnSlot(std::atomic<std::size_t>& running, std::size_t most) : running_(running) {
    if (running_.fetch_add(1) >= most) {
      running_.fetch_sub(1);
      throw quota_error(
          "Tuvo is helping a lot of people at the moment. Please try again in a moment.");
    }
  }
  ~TurnSlot() { running_.fetch_sub(1); }
  // A copy would give the same slot back twice.
  TurnSlot(const TurnSlot&) = delete;
  TurnSlot& operator=(const TurnSlot&) = delete;

 private:
  std::atomic<std::size_t>& running_;
};

ApiError model_error(const ModelError& e) {
  switch (e.kind()) {
    case ModelError::Kind::Timeout:
      return {504, "AI_TIMEOUT", "The assistant took too long to answer."};
    case ModelError::Kind::Quota:
      return quota_error("Tuvo has reached its usage limit for now. Please try again later.");
    case ModelError::Kind::Unreachable:
      break;
  }
  return {502, "AI_UNAVAILABLE", "The assistant's language model couldn't be reached."};
}

}  // namespace

// The messages go in as a JSON list of [role, content] pairs, so text can't shift from one message
// to the next and give the same digest. Invalid UTF-8 is replaced, since dump() would otherwise
// throw on it.
std::string conversation_digest(const std::string& user_id,
                                const std::vector<ChatMessage>& messages) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& m : messages) list.push_back({m.role, m.content});
  return sha256_hex(user_id + "\n" +
                    list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Keeps a reference to the settings, which must outlive this object.
Assistant::Assistant(const app::Settings& settings)
    : settings_(settings), turns_per_hour_(settings.ai_turns_per_hour, std::chrono::hours(1)) {}

TurnAnswer Assistant::chat(api::Context& ctx, const ChatRequest& request) {
  const bool has_model = !settings_.ai_base_url.empty();
  // An approval runs calls that were already proposed, so it needs neither a model nor the engine.
  if (!request.confirm && !has_model && !settings_.ai_engine) {
    throw ApiError(503, "AI_UNCONFIGURED", "The assistant isn't set up on this server.");
  }
  const auto wait = turns_per_hour_.try_take(ctx.user_id(), std::chrono::steady_clock::now());
  if (wait.count() > 0) {
    // Rounded up, so the wait is never given as 0 minutes: 60 seconds give 1 minute, 61 give 2.
    const auto minutes = (wait.count() + 59) / 60;
    throw quota_error("You've reached the assistant's limit for this hour. Please try again in " +
                      std::to_string(minutes) + (minutes == 1 ? " minute." : " minutes."));
  }
  // Held until chat returns or throws; approvals take a slot too.
  const TurnSlot slot(running_, settings_.assistant_turns());

  // Its changes are recorded in the tasks' history as the assistant's.
  auto actor = ctx.actor();
  // Set on a copy, so the request's own actor keeps its source.
  actor.source = commands::Actor::kSourceAssistant;
  const auto zone = commands::remember_zone_for_schedule(actor);
  IndexSearch search(ctx.deps().db);
  ToolContext tools{ctx, actor, zone, domain::nowInstant(), search};
  const auto digest = conversation_digest(ctx.user_id(), request.messages);

  if (request.confirm) {
    // Claimed before anything runs: when the digest or the calls don't match a saved proposal, no
    // change is made.
    if (!commands::claim_assistant_proposal(actor, digest, request.confirm_calls)) {
      throw ApiError::conflict(
          "AI_CONFIRM_MISMATCH",
          "Those changes aren't the ones I proposed in this conversation, so I made none of "
          "them. Please ask me again.");
    }
    return run_approved(tools, request.confirm_calls);
  }
  auto answer = turn(ctx, tools, request);
  // The approval comes as a separate request, so the proposed calls have to be stored for it to
  // claim.
  if (answer.confirm)
    commands::save_assistant_proposal(actor, digest, answer.confirm->calls_json());
  return answer;
}

// The system prompt comes first, then what the window shows, then the messages in their order. The
// engine is chosen without looking at ai_engine, because chat has already refused the case where
// both it and the model are off.
TurnAnswer Assistant::turn(api::Context&, ToolContext& tools, const ChatRequest& request) {
  std::vector<ModelMessage> conversation;
  conversation.push_back({"system", system_prompt(tools.zone, tools.now), {}, ""});
  if (const auto context = context_message(request.context))
    conversation.push_back({"system", *context, {}, ""});
  for (const auto& m : request.messages) conversation.push_back({m.role, m.content, {}, ""});

  std::unique_ptr<ChatModel> model;
  if (!settings_.ai_base_url.empty()) {
    model = std::make_unique<CompletionsModel>(
        ModelServer{settings_.ai_base_url, settings_.ai_model, settings_.ai_key,
                    std::chrono::duration_cast<std::chrono::milliseconds>(settings_.ai_timeout)});
  } else {
    model = std::make_unique<BuiltInEngine>(tools, request.context);
  }
  const TurnLimits limits{
      settings_.ai_tool_rounds,
      std::chrono::duration_cast<std::chrono::milliseconds>(settings_.ai_turn_time)};
  // Model failures become API errors here; other exceptions pass through unchanged.
  try {
    return run_turn(*model, tools, std::move(conversation), limits);
  } catch (const ModelError& e) {
    throw model_error(e);
  }
}

}  // namespace tuvo::assistant
