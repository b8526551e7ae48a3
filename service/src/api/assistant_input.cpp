/*
 * Turns the JSON body of a chat request into a typed request, and the assistant's typed answer
 * back into JSON. Reading goes field by field, messages first, then the approval, then the
 * context, and the first bad field ends it with an error naming that field. The answer is built
 * the other way round, with optional parts left out instead of sent as null.
 */
#include "api/assistant_input.hpp"

#include "api_core/json_fields.hpp"
#include "records/task_input.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxMessages = 200;
constexpr std::size_t kMaxMessageChars = 100000;
constexpr std::size_t kMaxContextChars = 8000;
constexpr std::size_t kMaxCalls = 200;

std::vector<assistant::ChatMessage> messages_of(const nlohmann::json& body) {
  const auto& list = require_present(body, "messages");
  if (!list.is_array() || list.empty()) {
    invalid_field("messages", "\"messages\" must be a list of at least one message.");
  }
  // Exactly 200 messages still pass. The route's own body limit of 4,194,304 bytes applies as
  // well, so 200 messages of the full 100000 characters cannot arrive together.
  if (list.size() > kMaxMessages) {
    invalid_field("messages", "This conversation is too long. Please start a new chat.");
  }
  std::vector<assistant::ChatMessage> out;
  for (const auto& m : list) {
    if (!m.is_object()) invalid_field("messages", "Each message must be an object.");
    const auto role = require_string(m, "role");
    if (role != "user" && role != "assistant") {
      invalid_field("messages", "A message's \"role\" must be \"user\" or \"assistant\".");
    }
    auto content = require_string(m, "content");
    if (utf8_length(content) > kMaxMessageChars) {
      invalid_field("messages", "A message is too long.");
    }
    out.push_back({role, std::move(content)});
  }
  return out;
}

// Reached only when "confirm" is true. A missing, non-list, empty or overlong value gets the same
// answer, and the accepted list is returned as a copy with its calls unchanged.
nlohmann::json calls_of(const nlohmann::json& body) {
  const auto* calls = find_field(body, "confirmCalls");
  if (calls == nullptr || !calls->is_array() || calls->empty() || calls->size() > kMaxCalls) {
    invalid_field("confirmCalls", "An approval must carry the proposed \"confirmCalls\".");
  }
  for (const auto& c : *calls) {
    // The order matters: looking up a missing key with [] on a const JSON object is undefined, so
    // contains() has to come first.
    if (!c.is_object() || !c.contains("tool") || !c["tool"].is_string() || !c.contains("args") ||
        !c["args"].is_object()) {
      invalid_field("confirmCalls", "Each approved call must be {tool, args}.");
    }
  }
  return *calls;
}

nlohmann::json action_json(const assistant::Action& a) {
  nlohmann::json out{{"tool", a.tool}, {"ok", a.ok}, {"detail", a.detail}};
  if (a.task) {
    nlohmann::json task{
        {"id", a.task->id}, {"title", a.task->title}, {"completed", a.task->completed}};
    if (a.task->due_at) task["dueAt"] = *a.task->due_at;
    if (a.task->list_name) task["listName"] = *a.task->list_name;
    out["task"] = task;
  }
  if (a.note) out["note"] = {{"id", a.note->id}, {"title", a.note->title}};
  return out;
}

}  // namespace

assistant::ChatRequest read_chat_request(const nlohmann::json& body) {
  assistant::ChatRequest request;
  request.messages = messages_of(body);
  request.confirm = optional_bool(body, "confirm").value_or(false);
  // An approval may follow the assistant's own proposal, so only a plain turn must end with a user
  // message. back() has an element here because messages_of refuses an empty list.
  if (request.confirm) {
    request.confirm_calls = calls_of(body);
  } else if (request.messages.back().role != "user") {
    invalid_field("messages", "The last message must be the person's.");
  }
  request.context = optional_string(body, "context");
  if (request.context && utf8_length(*request.context) > kMaxContextChars) {
    invalid_field("context", "\"context\" is too long.");
  }
  return request;
}

nlohmann::json chat_answer_json(const assistant::TurnAnswer& answer) {
  // Starts as an explicit array so that a turn without actions answers [] and not null.
  nlohmann::json actions = nlohmann::json::array();
  for (const auto& a : answer.actions) actions.push_back(action_json(a));
  nlohmann::json out{{"reply", answer.reply}, {"actions", actions}, {"changed", answer.changed}};
  if (answer.confirm) {
    nlohmann::json proposed = nlohmann::json::array();
    for (const auto& c : answer.confirm->calls)
      proposed.push_back({{"tool", c.tool}, {"detail", c.detail}});
    out["confirm"] = {{"summary", answer.confirm->summary},
                      {"actions", proposed},
                      {"calls", answer.confirm->calls_json()}};
  }
  return out;
}

}  // namespace tuvo::api
