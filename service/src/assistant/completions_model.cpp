/*
 * Sends a conversation to a chat-completions server and turns the JSON answer into a ModelReply.
 * The request is built from the messages and tool specs, posted under a time limit, and a 2xx body
 * goes to read_completion(). Transport failures, bad statuses and unreadable answers become
 * ModelError with a Kind the caller can act on. Tool arguments that are not an object do not fail
 * the turn: the call is kept and carries the complaint in args_error.
 */
#include "assistant/completions_model.hpp"

#include <algorithm>

#include "net/outbound_fetch.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr std::size_t kLoggedErrorChars = 300;

json message_json(const ModelMessage& m) {
  json out{{"role", m.role}};
  if (m.role == "tool") {
    out["tool_call_id"] = m.tool_call_id;
    out["content"] = m.content;
    return out;
  }
  if (m.role == "assistant" && !m.tool_calls.empty()) {
    // A message that only called tools has no text, so its content goes out as null rather than as
    // an empty string.
    out["content"] = m.content.empty() ? json(nullptr) : json(m.content);
    json calls = json::array();
    for (const auto& call : m.tool_calls) {
      // The arguments go out as JSON text inside a string, not as a nested object. The replace
      // handler swaps invalid UTF-8 for U+FFFD; the default one would throw.
      calls.push_back(
          {{"id", call.id},
           {"type", "function"},
           {"function",
            {{"name", call.name},
             {"arguments", call.args.dump(-1, ' ', false, json::error_handler_t::replace)}}}});
    }
    out["tool_calls"] = calls;
    return out;
  }
  out["content"] = m.content;
  return out;
}

// What the server said went wrong, shortened, for the log (never the request or the key).
std::string error_text(const std::string& body) {
  // With exceptions off, a body that is not JSON gives a discarded value. It fails is_object(),
  // and the raw body is used instead.
  const auto parsed = json::parse(body, nullptr, false);
  std::string text;
  if (parsed.is_object() && parsed.contains("error")) {
    const auto& e = parsed["error"];
    text = e.is_object() ? e.value("message", std::string()) : e.dump();
  }
  if (text.empty()) text = body;
  if (text.size() > kLoggedErrorChars) text = text.substr(0, kLoggedErrorChars) + "…";
  return text;
}

}  // namespace

json completions_request(const ModelServer& server, const std::vector<ModelMessage>& conversation,
                         const std::vector<ToolSpec>& tools) {
  json messages = json::array();
  for (const auto& m : conversation) messages.push_back(message_json(m));
  json body{{"model", server.model}, {"messages", messages}};
  // Without tools both keys are left out, and the request is a plain chat.
  if (!tools.empty()) {
    json specs = json::array();
    for (const auto& t : tools) {
      specs.push_back(
          {{"type", "function"},
           {"function",
            {{"name", t.name}, {"description", t.description}, {"parameters", t.parameters}}}});
    }
    body["tools"] = specs;
    body["tool_choice"] = "auto";
  }
  return body;
}

ModelReply read_completion(const std::string& body) {
  const auto parsed = json::parse(body, nullptr, false);
  // The order matters: on a const json, operator[] is undefined for a missing key or an index past
  // the end, so each test covers the next access.
  if (!parsed.is_object() || !parsed.contains("choices") || !parsed["choices"].is_array() ||
      parsed["choices"].empty() || !parsed["choices"][0].is_object()) {
    throw ModelError(ModelError::Kind::Unreachable, "the model's answer had no choices");
  }
  const auto message = parsed["choices"][0].value("message", json::object());
  if (!message.is_object()) {
    throw ModelError(ModelError::Kind::Unreachable, "the model's answer had no message");
  }
  ModelReply reply;
  if (message.contains("content") && message["content"].is_string())
    reply.content = message["content"].get<std::string>();
  // A null "tool_calls" iterates as empty, so it gives no calls, just as a missing one does.
  for (const auto& call : message.value("tool_calls", json::array())) {
    if (!call.is_object() || !call.contains("function") || !call["function"].is_object()) continue;
    const auto& fn = call["function"];
    ToolCall tc;
    // A call without a usable id gets a random one, so that its result can still be tied to it
    // through tool_call_id.
    tc.id = call.contains("id") && call["id"].is_string() ? call["id"].get<std::string>()
                                                          : "call-" + random_token(9);
    if (fn.contains("name") && fn["name"].is_string()) tc.name = fn["name"].get<std::string>();
    // The default is the text "{}", so missing arguments take the same parsing path and end as an
    // empty object.
    const auto args = fn.value("arguments", json("{}"));
    // The protocol sends the arguments as JSON text; some servers send the object itself.
    const auto value =
        args.is_string() ? json::parse(args.get<std::string>(), nullptr, false) : args;
    if (value.is_object()) {
      tc.args = value;
    } else if (value.is_null() || (args.is_string() && trim(args.get<std::string>()).empty())) {
      // Null and blank text count as "no arguments". Text such as "[1]" or a cut-off object lands
      // in the last branch.
      tc.args = json::object();
    } else {
      tc.args_error = "The arguments were not a JSON object.";
    }
    reply.tool_calls.push_back(std::move(tc));
  }
  return reply;
}

ModelReply CompletionsModel::next(const std::vector<ModelMessage>& conversation,
                                  const std::vector<ToolSpec>& tools,
                                  std::chrono::milliseconds budget) {
  net::JsonPost post;
  post.url = server_.base_url + "/chat/completions";
  post.body = completions_request(server_, conversation, tools)
                  .dump(-1, ' ', false, json::error_handler_t::replace);
  if (!server_.key.empty()) post.headers.push_back("Authorization: Bearer " + server_.key);
  net::FetchLimits limits;
  limits.max_bytes = kMaxAnswerBytes;
  // The shorter limit wins: a timeout of 60000 ms with a budget of 12000 gives 12000. A spent
  // budget, zero or negative, becomes 1 ms.
  limits.total_timeout = std::max(std::chrono::milliseconds(1), std::min(server_.timeout, budget));
  limits.connect_timeout = std::min(limits.connect_timeout, limits.total_timeout);
  net::PostAnswer answer;
  try {
    answer = net::post_json(post, limits);
  } catch (const net::FetchError& e) {
    if (e.failure() == net::FetchFailure::Timeout) {
      throw ModelError(ModelError::Kind::Timeout, "the model server took too long");
    }
    log_error(std::string("assistant: ") + e.what());
    throw ModelError(ModelError::Kind::Unreachable, e.what());
  }
  // Tested before the general status check, which would report 429 as Unreachable and lose the
  // Quota kind.
  if (answer.status == 429) {
    log_error("assistant: the model server's usage limit was reached: " + error_text(answer.body));
    throw ModelError(ModelError::Kind::Quota, "usage limit");
  }
  if (answer.status < 200 || answer.status >= 300) {
    // The server's own words go to the log only; the exception carries just the status.
    log_error("assistant: the model server answered " + std::to_string(answer.status) + ": " +
              error_text(answer.body));
    throw ModelError(ModelError::Kind::Unreachable, "status " + std::to_string(answer.status));
  }
  try {
    return read_completion(answer.body);
  } catch (const ModelError& e) {
    // Logged here, then rethrown unchanged so that the Kind survives.
    log_error(std::string("assistant: ") + e.what());
    throw;
  }
}

}  // namespace tuvo::assistant
