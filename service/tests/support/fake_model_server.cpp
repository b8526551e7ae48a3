/*
 * Answers HTTP requests from a queue of steps and records what was asked, so a test can script a
 * model's side of a conversation. One thread accepts connections and gives each its own handler
 * thread, which records the request, takes the front step and sends what that step returns. The
 * script, the records and the list of handler threads are shared under one mutex, while steps run
 * outside it. Method and path are not checked, so any readable request uses up a step.
 */
#include "support/fake_model_server.hpp"

#include <unistd.h>

namespace tuvo::test {

namespace {

using nlohmann::json;

// Wraps a message as the single choice of a 200 answer. The finish reason is "stop" even when the
// message carries tool calls.
ModelAnswer completion(json message) {
  return {200,
          json{{"id", "chatcmpl-test"},
               {"object", "chat.completion"},
               {"choices",
                json::array(
                    {{{"index", 0}, {"message", std::move(message)}, {"finish_reason", "stop"}}})}}
              .dump(),
          std::chrono::milliseconds(0)};
}

}  // namespace

ModelAnswer text_reply(const std::string& content) {
  return completion({{"role", "assistant"}, {"content", content}});
}

// Ids count from 1 within one answer: two calls get "call_1" and "call_2", and the next answer
// starts at "call_1" again. Arguments are dumped to a string because the protocol carries them as
// JSON text, not as an object.
ModelAnswer tool_calls(const std::vector<std::pair<std::string, json>>& calls,
                       const std::string& content) {
  json list = json::array();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    list.push_back(
        {{"id", "call_" + std::to_string(i + 1)},
         {"type", "function"},
         {"function", {{"name", calls[i].first}, {"arguments", calls[i].second.dump()}}}});
  }
  return completion({{"role", "assistant"},
                     {"content", content.empty() ? json(nullptr) : json(content)},
                     {"tool_calls", list}});
}

ModelAnswer model_status(int status, const std::string& message) {
  return {status, json{{"error", {{"message", message}}}}.dump(), std::chrono::milliseconds(0)};
}

// Returns the first match in message order, or JSON null when no tool message has the id. Content
// that is not JSON makes the parse throw.
json tool_result(const json& request, const std::string& call_id) {
  for (const auto& m : request["messages"]) {
    if (m.value("role", "") == "tool" && m.value("tool_call_id", "") == call_id) {
      return json::parse(m["content"].get<std::string>());
    }
  }
  return nullptr;
}

FakeModelServer::FakeModelServer() {
  thread_ = std::thread([this] { run(); });
}

FakeModelServer::~FakeModelServer() {
  // The accept loop sees the flag within about 50 ms, and run() joins the handlers before it
  // returns, so no thread outlives the members it uses.
  stopping_ = true;
  thread_.join();
}

FakeModelServer& FakeModelServer::then(Step step) {
  const std::scoped_lock lock(mutex_);
  script_.push_back(std::move(step));
  return *this;
}

FakeModelServer& FakeModelServer::then(ModelAnswer answer) {
  return then([answer](const json&) { return answer; });
}

std::string FakeModelServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(listener_.port()) + "/v1";
}

TestServerOptions FakeModelServer::service_options(std::vector<std::string> extra) const {
  TestServerOptions options;
  options.args = {"--ai-base-url", base_url(), "--ai-model", "scripted-model"};
  options.args.insert(options.args.end(), extra.begin(), extra.end());
  options.env = {{"TUVO_AI_KEY", kKey}};
  return options;
}

std::vector<json> FakeModelServer::requests() const {
  const std::scoped_lock lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeModelServer::authorizations() const {
  const std::scoped_lock lock(mutex_);
  return authorizations_;
}

void FakeModelServer::run() {
  while (!stopping_) {
    const int client = listener_.accept_within(50);
    if (client < 0) continue;
    // Each request on its own thread, so a slow answer does not hold up the next request.
    const std::scoped_lock lock(mutex_);
    handlers_.emplace_back([this, client] {
      handle(client);
      ::close(client);
    });
  }
  std::vector<std::thread> handlers;
  {
    // The list is swapped out under the lock but joined without it: handle() takes the same mutex,
    // so joining while holding it could deadlock.
    const std::scoped_lock lock(mutex_);
    handlers.swap(handlers_);
  }
  for (auto& t : handlers) t.join();
}

void FakeModelServer::handle(int client) {
  const auto received = read_request(client, 5000);
  if (!received) return;
  const std::string authorization = received->header("authorization").value_or("");
  // With exceptions off, a malformed body becomes a discarded JSON value, which is still recorded
  // and passed to the step.
  const auto request = json::parse(received->body, nullptr, false);
  Step step;
  {
    const std::scoped_lock lock(mutex_);
    requests_.push_back(request);
    authorizations_.push_back(authorization);
    if (!script_.empty()) {
      step = std::move(script_.front());
      script_.pop_front();
    }
  }
  // The step runs unlocked, so it may call then() or requests() itself. An empty script leaves
  // `step` empty and answers 500.
  const ModelAnswer answer = step ? step(request) : model_status(500, "the script has ended");
  // Waits in 20 ms slices so that shutdown can cut a delay short; a delay of 50 ms takes three
  // slices, about 60 ms.
  for (auto waited = std::chrono::milliseconds(0); waited < answer.delay && !stopping_;
       waited += std::chrono::milliseconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  send_all(client, "HTTP/1.1 " + std::to_string(answer.status) +
                       " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                       std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                       answer.body);
}

}  // namespace tuvo::test
