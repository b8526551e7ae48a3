// Guards every request passes before its handler: writes must come from our own interface, and no
// JSON body may nest deeper than the service's bound.
#include <gtest/gtest.h>

#include <string>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

class RequestGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { client.register_user("ada@example.com"); }

  HttpResult put_theme(const std::vector<std::string>& headers) {
    std::vector<std::string> all = {"Content-Type: application/json"};
    all.insert(all.end(), headers.begin(), headers.end());
    return client.request("PUT", "/api/preferences/theme", R"({"value":"dark"})", all);
  }

  TestServer server{with_args({"--public-origin", "https://tuvo.example.com"})};
  HttpClient client{server.origin()};
};

TEST_F(RequestGuardTest, ABodylessWriteFromAnotherSiteCannotDeleteTheAccount) {
  // A page elsewhere can make the browser send the cookie, but not a custom header.
  client.client_id.clear();
  auto r = client.post("/auth/delete-account");
  EXPECT_EQ(r.status, 403) << r.body;
  EXPECT_EQ(r.error_code(), "CLIENT_ID_REQUIRED");

  client.client_id = "window-1";
  r = client.request("POST", "/api/auth/delete-account", std::nullopt,
                     {"Origin: http://127.0.0.1:1"});
  EXPECT_EQ(r.status, 403) << r.body;
  EXPECT_EQ(r.error_code(), "CROSS_ORIGIN_REQUEST");

  EXPECT_EQ(client.get("/auth/me").status, 200);
}

TEST_F(RequestGuardTest, EveryWriteMethodNeedsTheClientId) {
  client.client_id.clear();
  for (const auto& [method, path] :
       std::vector<std::pair<std::string, std::string>>{{"POST", "/api/lists"},
                                                        {"PUT", "/api/preferences/theme"},
                                                        {"PATCH", "/api/auth/me"},
                                                        {"DELETE", "/api/lists/x"},
                                                        {"POST", "/api/auth/logout"},
                                                        {"POST", "/api/auth/login"}}) {
    const auto r = client.request(method, path, "{}", {"Content-Type: application/json"});
    EXPECT_EQ(r.status, 403) << method << " " << path << ": " << r.body;
    EXPECT_EQ(r.error_code(), "CLIENT_ID_REQUIRED") << method << " " << path;
  }
  EXPECT_EQ(client.get("/auth/me").status, 200);  // reads need none
  EXPECT_EQ(client.get("/preferences").json, nlohmann::json::object());
}

TEST_F(RequestGuardTest, OnlyOurOwnOriginsMayWrite) {
  const std::string port = std::to_string(server.port());
  struct Case {
    std::vector<std::string> headers;
    int status;
  };
  const Case cases[] = {
      {{}, 200},                                    // the desktop host
      {{"Origin: https://tuvo.example.com"}, 200},  // the public origin
      {{"Origin: http://127.0.0.1:" + port}, 200},  // where it was sent
      {{"Origin: http://localhost:" + port, "Host: localhost:" + port}, 200},
      {{"Origin: http://127.0.0.1:" + std::to_string(server.port() + 1)}, 403},  // another port
      {{"Origin: https://evil.example.com"}, 403},
      {{"Origin: http://tuvo.example.com"}, 403},
      {{"Origin: null"}, 403},
  };
  for (const auto& c : cases) {
    const auto r = put_theme(c.headers);
    EXPECT_EQ(r.status, c.status) << (c.headers.empty() ? "no Origin" : c.headers.front());
    if (c.status == 403) {
      EXPECT_EQ(r.error_code(), "CROSS_ORIGIN_REQUEST");
    }
  }
}

TEST_F(RequestGuardTest, DeeplyNestedBodiesAreRefusedAndTheServiceStaysUp) {
  // About 140 KB: far under the body limit.
  const std::string deep = R"({"value":)" + nested_arrays(70000) + "}";
  auto r =
      client.request("PUT", "/api/preferences/theme", deep, {"Content-Type: application/json"});
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(r.error_code(), "INVALID_JSON");

  // 64 levels is the bound: the body object and 63 arrays inside it pass.
  const std::string at_limit = R"({"value":)" + nested_arrays(63) + "}";
  r = client.request("PUT", "/api/preferences/theme", at_limit, {"Content-Type: application/json"});
  EXPECT_EQ(r.status, 200) << r.body;
  const std::string over = R"({"value":)" + nested_arrays(64) + "}";
  r = client.request("PUT", "/api/preferences/theme", over, {"Content-Type: application/json"});
  EXPECT_EQ(r.status, 400) << r.body;

  // The same bound on a route that never reads a body, and on a public route.
  r = client.request("POST", "/api/auth/logout", deep, {"Content-Type: application/json"});
  EXPECT_EQ(r.error_code(), "INVALID_JSON");
  r = client.request("POST", "/api/auth/login", deep, {"Content-Type: application/json"});
  EXPECT_EQ(r.error_code(), "INVALID_JSON");
  EXPECT_EQ(client.get("/preferences").status, 200);
}

}  // namespace
}  // namespace tuvo::test
