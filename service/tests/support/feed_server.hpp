#pragma once
// A tiny HTTP server on 127.0.0.1 serving calendar feeds (or anything) for tests: each path
// answers what was put there; an ETag given to a path makes a matching If-None-Match answer 304.
// Counts requests per path and remembers the conditional headers it was sent.
//
//   FeedServer feeds;
//   feeds.serve("/team.ics", ics_text, with_etag("\"v1\""));
//   feeds.url("/team.ics")   // "http://127.0.0.1:PORT/team.ics"
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_http.hpp"

namespace tuvo::test {

struct FeedAnswer {
  int status = 200;
  std::string body;
  std::optional<std::string> etag;
  std::string content_type = "text/calendar; charset=utf-8";
  std::vector<std::string> headers;  // extra "Name: value" lines (e.g. a Location)
};

// Shorthands: an answer with a validator, a bare status, a redirect.
inline FeedAnswer with_etag(std::string etag) {
  FeedAnswer a;
  a.etag = std::move(etag);
  return a;
}
inline FeedAnswer status_only(int status) {
  FeedAnswer a;
  a.status = status;
  return a;
}
inline FeedAnswer redirect_to(const std::string& location, int status = 302) {
  FeedAnswer a;
  a.status = status;
  a.headers.push_back("Location: " + location);
  return a;
}

class FeedServer {
 public:
  FeedServer();
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  void serve(const std::string& path, std::string body, FeedAnswer answer = {});
  void answer(const std::string& path, FeedAnswer answer);
  std::string url(const std::string& path) const;
  unsigned short port() const { return listener_.port(); }

  int hits(const std::string& path) const;
  // The If-None-Match of the latest request to the path, if it had one.
  std::optional<std::string> last_if_none_match(const std::string& path) const;

 private:
  void run();
  void handle(int client);

  LoopbackListener listener_{"feed server"};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, FeedAnswer> answers_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::optional<std::string>> if_none_match_;
  std::thread thread_;
};

}  // namespace tuvo::test
