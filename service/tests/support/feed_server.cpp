/*
 * Serves prepared answers by path from one background thread, which takes connections one after
 * another. The test's thread fills the answer map and reads the counters while the server thread
 * looks answers up, so the maps are shared under one mutex. Answers can be replaced while the
 * server runs, and the next request sees the change.
 */
#include "support/feed_server.hpp"

#include <unistd.h>

namespace tuvo::test {

FeedServer::FeedServer() {
  thread_ = std::thread([this] { run(); });
}

FeedServer::~FeedServer() {
  stopping_ = true;
  thread_.join();
}

// The given body replaces any body already in `answer`. The call needs `this->` because the
// parameter hides the method of the same name.
void FeedServer::serve(const std::string& path, std::string body, FeedAnswer answer) {
  answer.body = std::move(body);
  this->answer(path, std::move(answer));
}

void FeedServer::answer(const std::string& path, FeedAnswer answer) {
  const std::scoped_lock lock(mutex_);
  answers_[path] = std::move(answer);
}

std::string FeedServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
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
    const int client = listener_.accept_within(50);
    if (client < 0) continue;
    handle(client);
    ::close(client);
  }
}

void FeedServer::handle(int client) {
  const auto request = read_request(client, 2000);
  if (!request) return;
  const std::string& path = request->path;
  const std::optional<std::string> if_none_match = request->header("if-none-match");

  FeedAnswer answer;
  bool found = false;
  {
    const std::scoped_lock lock(mutex_);
    // Requests to unknown paths are counted too, and a request without If-None-Match overwrites an
    // earlier value with none.
    ++hits_[path];
    if_none_match_[path] = if_none_match;
    if (const auto it = answers_.find(path); it != answers_.end()) {
      // Copied so that the answer is built and sent without holding the lock.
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
