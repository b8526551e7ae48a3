#include "support/fake_model_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace tuvo::test {

namespace {

using nlohmann::json;

std::string lower(std::string text) {
  for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const auto n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += std::size_t(n);
  }
}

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

json tool_result(const json& request, const std::string& call_id) {
  for (const auto& m : request["messages"]) {
    if (m.value("role", "") == "tool" && m.value("tool_call_id", "") == call_id) {
      return json::parse(m["content"].get<std::string>());
    }
  }
  return nullptr;
}

FakeModelServer::FakeModelServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("model server: no socket");
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 16) != 0) {
    throw std::runtime_error("model server: cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

FakeModelServer::~FakeModelServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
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
  return "http://127.0.0.1:" + std::to_string(port_) + "/v1";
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
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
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
    const std::scoped_lock lock(mutex_);
    handlers.swap(handlers_);
  }
  for (auto& t : handlers) t.join();
}

void FakeModelServer::handle(int client) {
  std::string data;
  char buffer[8192];
  std::size_t head_end = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        const auto head = lower(data.substr(0, head_end));
        const auto at = head.find("content-length:");
        if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
      }
    }
    if (head_end != std::string::npos && data.size() >= head_end + 4 + length) break;
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    const auto n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, std::size_t(n));
  }
  const auto head = data.substr(0, head_end);
  std::string authorization;
  for (std::size_t at = head.find("\r\n"); at != std::string::npos;) {
    const auto end = head.find("\r\n", at + 2);
    const auto line =
        head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    if (lower(line.substr(0, 14)) == "authorization:") authorization = line.substr(15);
    at = end;
  }
  const auto request = json::parse(data.substr(head_end + 4, length), nullptr, false);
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
  const ModelAnswer answer = step ? step(request) : model_status(500, "the script has ended");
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
