#include "support/feed_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace tuvo::test {

namespace {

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

}  // namespace

FeedServer::FeedServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("feed server: no socket");
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 16) != 0) {
    throw std::runtime_error("feed server: cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

FeedServer::~FeedServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

void FeedServer::serve(const std::string& path, std::string body, FeedAnswer answer) {
  answer.body = std::move(body);
  this->answer(path, std::move(answer));
}

void FeedServer::answer(const std::string& path, FeedAnswer answer) {
  const std::scoped_lock lock(mutex_);
  answers_[path] = std::move(answer);
}

std::string FeedServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FeedServer::hits(const std::string& path) const {
  const std::scoped_lock lock(mutex_);
  const auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::optional<std::string> FeedServer::last_if_none_match(const std::string& path) const {
  const std::scoped_lock lock(mutex_);
  const auto it = if_none_match_.find(path);
  return it == if_none_match_.end() ? std::nullopt : it->second;
}

void FeedServer::run() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    handle(client);
    ::close(client);
  }
}

void FeedServer::handle(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const auto n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, std::size_t(n));
  }
  const auto first_end = request.find("\r\n");
  const std::string first = request.substr(0, first_end);
  const auto sp1 = first.find(' ');
  const auto sp2 = first.find(' ', sp1 + 1);
  std::string path = first.substr(sp1 + 1, sp2 - sp1 - 1);
  std::optional<std::string> if_none_match;
  std::size_t at = first_end + 2;
  while (at < request.size()) {
    const auto end = request.find("\r\n", at);
    if (end == std::string::npos || end == at) break;
    const std::string line = request.substr(at, end - at);
    const auto colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == "if-none-match") {
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      if_none_match = value;
    }
    at = end + 2;
  }

  FeedAnswer answer;
  bool found = false;
  {
    const std::scoped_lock lock(mutex_);
    ++hits_[path];
    if_none_match_[path] = if_none_match;
    if (const auto it = answers_.find(path); it != answers_.end()) {
      answer = it->second;
      found = true;
    }
  }
  std::string head;
  std::string body;
  if (!found) {
    head = "HTTP/1.1 404 Not Found\r\n";
  } else if (answer.etag && if_none_match == answer.etag) {
    head = "HTTP/1.1 304 Not Modified\r\nETag: " + *answer.etag + "\r\n";
  } else {
    head = "HTTP/1.1 " + std::to_string(answer.status) +
           " Answer\r\nContent-Type: " + answer.content_type + "\r\n";
    if (answer.etag) head += "ETag: " + *answer.etag + "\r\n";
    body = answer.body;
  }
  for (const auto& h : answer.headers) head += h + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  send_all(client, head + body);
}

}  // namespace tuvo::test
