#pragma once
// A small HTTP client for API tests (libcurl). It keeps the session cookie like a browser would
// and sends "x-client-id" like the interface.
//
//   HttpClient alice(server.origin());
//   alice.register_user("alice@example.com");          // signed in from here on
//   auto r = alice.post("/lists", {{"name", "Work"}});
//   EXPECT_EQ(r.status, 201);
//   EXPECT_EQ(r.json["name"], "Work");
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuvo::test {

struct HttpResult {
  long status = 0;
  std::string body;
  nlohmann::json json;                              // parsed body; null when empty or not JSON
  std::multimap<std::string, std::string> headers;  // names in lower case

  std::optional<std::string> header(const std::string& name) const;
  // The error envelope's code and message (empty when absent).
  std::string error_code() const;
  std::string error_message() const;
};

class HttpClient {
 public:
  explicit HttpClient(std::string origin);

  void set_origin(std::string origin) { origin_ = std::move(origin); }
  const std::string& origin() const { return origin_; }

  // Paths are API paths ("/auth/me"); "/api" is added. Bodies are sent as JSON.
  HttpResult get(const std::string& path);
  HttpResult post(const std::string& path, const nlohmann::json& body);
  HttpResult post(const std::string& path);  // no body, no content-type
  HttpResult put(const std::string& path, const nlohmann::json& body);
  HttpResult patch(const std::string& path, const nlohmann::json& body);
  HttpResult del(const std::string& path);

  // Anything else: `url_path` is used as given (no "/api"), headers as "Name: value".
  HttpResult request(const std::string& method, const std::string& url_path,
                     const std::optional<std::string>& body,
                     const std::vector<std::string>& headers = {});

  // Registers and keeps the session; fails the current test unless the answer is 201.
  nlohmann::json register_user(const std::string& email,
                               const std::string& password = "correct horse");
  // Signs in and keeps the session; fails the current test unless the answer is 200.
  nlohmann::json login(const std::string& email, const std::string& password = "correct horse");

  // The session cookie's value, when one is held.
  std::optional<std::string> session;
  // The last Set-Cookie header for the session, as received.
  std::string last_set_cookie;
  // Sent as "x-client-id" when not empty, as the interface does (the service refuses writes
  // without it); clear it to play a caller that does not send one.
  std::string client_id = "api-tests";

 private:
  std::string origin_;
};

}  // namespace tuvo::test
