#pragma once
// A scripted language-model server on 127.0.0.1 speaking the chat-completions protocol: every
// POST .../chat/completions is answered by the next step of the script, which sees the request
// (to read tool results back). It records each request body and its Authorization header.
//
//   FakeModelServer model;
//   model.then([](const json&) { return tool_calls({{"create_list", {{"name", "Trip"}}}}); });
//   model.then([](const json&) { return text_reply("Done."); });
//   TestServer server(model.service_options());
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/loopback_http.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {

struct ModelAnswer {
  int status = 200;
  std::string body;
  std::chrono::milliseconds delay{0};
};

// Answers in the protocol's shape.
ModelAnswer text_reply(const std::string& content);
ModelAnswer tool_calls(const std::vector<std::pair<std::string, nlohmann::json>>& calls,
                       const std::string& content = "");
ModelAnswer model_status(int status, const std::string& message = "upstream trouble");

// The data of the tool result with this call id in a request, parsed.
nlohmann::json tool_result(const nlohmann::json& request, const std::string& call_id);

class FakeModelServer {
 public:
  using Step = std::function<ModelAnswer(const nlohmann::json& request)>;

  FakeModelServer();
  ~FakeModelServer();
  FakeModelServer(const FakeModelServer&) = delete;
  FakeModelServer& operator=(const FakeModelServer&) = delete;

  FakeModelServer& then(Step step);
  FakeModelServer& then(ModelAnswer answer);

  std::string base_url() const;  // "http://127.0.0.1:PORT/v1"
  // Flags and key for a TestServer using this model.
  TestServerOptions service_options(std::vector<std::string> extra = {}) const;
  static constexpr const char* kKey = "sk-test-key-7f3a91";

  std::vector<nlohmann::json> requests() const;
  std::vector<std::string> authorizations() const;

 private:
  void run();
  void handle(int client);

  LoopbackListener listener_{"model server"};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::deque<Step> script_;
  std::vector<nlohmann::json> requests_;
  std::vector<std::string> authorizations_;
  std::vector<std::thread> handlers_;
  std::thread thread_;
};

}  // namespace tuvo::test
