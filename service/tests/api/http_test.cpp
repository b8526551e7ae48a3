// The HTTP layer seen from outside: error envelopes for bad input, limits, unknown routes,
// keep-alive, the access log, and shutdown.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <fstream>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Checks how the server treats requests and connections apart from what an endpoint does: error
// envelopes, size limits, headers, connection reuse, logging and process exit. Bad requests run as
// a table through one parameterised test, while the other tests set up one situation each. They
// often use request, which takes the full path with /api, a raw body and headers, and so can send
// broken JSON or a wrong content type. Tests that need other start options build their own server
// next to or instead of the fixture's.
class HttpTest : public ::testing::Test {
 protected:
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(HttpTest, HealthAnswersOk) {
  auto r = client.get("/health");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.json, nlohmann::json({{"ok", true}}));
  EXPECT_EQ(r.header("content-type"), "application/json");
}

// One raw request and the error expected for it. A body of nullopt means no body at all, which is
// not the same as an empty one. signed_in registers a user first, so that a missing session is not
// what gets the request refused.
struct BadRequest {
  const char* name;
  const char* method;
  const char* path;
  std::optional<std::string> body;
  std::vector<std::string> headers;
  bool signed_in;
  long status;
  const char* code;
};

class BadRequests : public HttpTest, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(BadRequests, GetAnEnvelopeWithAMessage) {
  const auto& c = GetParam();
  if (c.signed_in) client.register_user("ada@example.com");
  auto r = client.request(c.method, c.path, c.body, c.headers);
  EXPECT_EQ(r.status, c.status) << r.body;
  // ASSERT, because the checks below look inside this object.
  ASSERT_TRUE(r.json.is_object()) << r.body;
  ASSERT_TRUE(r.json.contains("error"));
  EXPECT_EQ(r.error_code(), c.code);
  EXPECT_FALSE(r.error_message().empty());
  // The key must be there in each error, whatever its value.
  EXPECT_TRUE(r.json["error"].contains("details"));
}

// Marks a body as JSON. Rows of the table show that a body with another type, or with none, gets
// 415.
const std::vector<std::string> kJson = {"Content-Type: application/json"};

// The login rows show the order of the checks. The content type comes first: FormPost is not JSON
// either, yet it gets 415. Next the body must parse to an object, so a valid array or string still
// gives INVALID_JSON. Only then are the fields looked at. The bytes 0xFF and 0xFE in InvalidUtf8
// cannot occur anywhere in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRequests,
    ::testing::Values(
        BadRequest{"MalformedJson", "POST", "/api/auth/login", "{\"email\": ", kJson, false, 400,
                   "INVALID_JSON"},
        BadRequest{"JsonArray", "POST", "/api/auth/login", "[1, 2]", kJson, false, 400,
                   "INVALID_JSON"},
        BadRequest{"JsonString", "POST", "/api/auth/login", "\"hi\"", kJson, false, 400,
                   "INVALID_JSON"},
        BadRequest{"EmptyBody", "POST", "/api/auth/login", "", kJson, false, 400, "INVALID_JSON"},
        BadRequest{"InvalidUtf8", "POST", "/api/auth/login", "{\"email\": \"\xff\xfe\"}", kJson,
                   false, 400, "INVALID_JSON"},
        BadRequest{"WrongType", "POST", "/api/auth/login", R"({"email": ["a"], "password": "x"})",
                   kJson, false, 400, "INVALID_FIELD"},
        BadRequest{"MissingField", "POST", "/api/auth/login", R"({"email": "a@b.co"})", kJson,
                   false, 400, "MISSING_FIELD"},
        BadRequest{"FormPost",
                   "POST",
                   "/api/auth/login",
                   "email=a%40b.co&password=x",
                   {"Content-Type: application/x-www-form-urlencoded"},
                   false,
                   415,
                   "UNSUPPORTED_MEDIA_TYPE"},
        BadRequest{"TextPlainPost",
                   "POST",
                   "/api/auth/logout",
                   "{}",
                   {"Content-Type: text/plain"},
                   false,
                   415,
                   "UNSUPPORTED_MEDIA_TYPE"},
        BadRequest{"BodyWithoutType",
                   "PUT",
                   "/api/preferences/x",
                   R"({"value": 1})",
                   {},
                   true,
                   415,
                   "UNSUPPORTED_MEDIA_TYPE"},
        BadRequest{
            "UnknownRoute", "GET", "/api/nothing/here", std::nullopt, {}, false, 404, "NOT_FOUND"},
        BadRequest{"ApiRoot", "GET", "/api", std::nullopt, {}, false, 404, "NOT_FOUND"},
        BadRequest{"WrongMethod",
                   "DELETE",
                   "/api/auth/me",
                   std::nullopt,
                   {},
                   true,
                   405,
                   "METHOD_NOT_ALLOWED"},
        BadRequest{"NoSession",
                   "GET",
                   "/api/preferences",
                   std::nullopt,
                   {},
                   false,
                   401,
                   "UNAUTHENTICATED"},
        BadRequest{"NoWebFolder", "GET", "/settings", std::nullopt, {}, false, 404, "NOT_FOUND"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, WrongMethodListsTheAllowedOnes) {
  // The client is not signed in, so a 405 instead of a 401 shows that the method is checked before
  // the session.
  auto r = client.request("DELETE", "/api/preferences", std::nullopt);
  EXPECT_EQ(r.status, 405);
  EXPECT_EQ(r.header("allow"), "GET");
}

TEST_F(HttpTest, AnOversizedBodyGets413AndTheServerCarriesOn) {
  // 2 MiB of letters plus the JSON around them, about twice the default limit of 1024 * 1024
  // bytes.
  const std::string big = "{\"email\": \"" + std::string(2 * 1024 * 1024, 'a') + "\"}";
  auto r = client.request("POST", "/api/auth/login", big, kJson);
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.error_code(), "PAYLOAD_TOO_LARGE");
  EXPECT_EQ(r.error_message(), "The request body is too large (the limit is 1.0 MB).");
  EXPECT_EQ(r.json["error"]["details"]["limit"], 1024 * 1024);
  // Refusing a body partway must not harm the server, so an ordinary request has to work
  // afterwards.
  EXPECT_EQ(client.get("/health").status, 200);
}

TEST_F(HttpTest, AnOversizedBodyAfter100ContinueGets413) {
  const std::string big(3 * 1024 * 1024, 'x');
  // With this Expect header a client announces the body and waits for a go-ahead before sending
  // it, so the server can refuse on the announced length alone.
  auto r = client.request("POST", "/api/auth/login", big,
                          {"Content-Type: application/json", "Expect: 100-continue"});
  EXPECT_EQ(r.status, 413);
}

TEST_F(HttpTest, ABodyAfter100ContinueIsRead) {
  // The long referralCode gives the body over 4000 bytes, still far below the limit. The 201 shows
  // that it was read in full after the handshake.
  const nlohmann::json body = {{"email", "ada@example.com"},
                               {"password", "correct horse"},
                               {"referralCode", std::string(4000, 'r')}};
  auto r = client.request("POST", "/api/auth/register", body.dump(),
                          {"Content-Type: application/json", "Expect: 100-continue"});
  EXPECT_EQ(r.status, 201) << r.body;
}

TEST_F(HttpTest, TheBodyLimitIsASetting) {
  TestServer small(with_args({"--body-limit", "2048"}));
  HttpClient c(small.origin());
  // The body is 10 + 3000 + 2 = 3012 bytes: over the 2048 set here but far below the default, so
  // only the option can explain the 413.
  auto r =
      c.request("POST", "/api/auth/login", "{\"email\":\"" + std::string(3000, 'a') + "\"}", kJson);
  EXPECT_EQ(r.status, 413);
}

TEST_F(HttpTest, ApiAnswersAreNotCached) {
  // Nobody is signed in, so this is an error answer, and it must carry the header too.
  EXPECT_EQ(client.get("/auth/me").header("cache-control"), "no-store");
}

TEST_F(HttpTest, KeepAliveServesManyRequestsOnOneConnection) {
  // One curl handle is reused for all requests, since the handle keeps the connection. unique_ptr
  // frees it even when an ASSERT in the loop returns early.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  const std::string url = server.origin() + "/api/health";
  std::string sink;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // The unary plus turns the lambda into a plain function pointer; curl_easy_setopt is variadic
  // and would not convert it. Returning s * n tells curl that all bytes were taken, and a smaller
  // number would abort the transfer.
  curl_easy_setopt(
      curl.get(), CURLOPT_WRITEFUNCTION,
      +[](char*, std::size_t s, std::size_t n, void*) { return s * n; });
  long total_connects = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
    long connects = 0;
    // Gives the new connections made by the last transfer only, hence the sum: 1 for the first
    // request and 0 for each of the four that reuse it.
    curl_easy_getinfo(curl.get(), CURLINFO_NUM_CONNECTS, &connects);
    total_connects += connects;
  }
  EXPECT_EQ(total_connects, 1);
}

TEST_F(HttpTest, TheAccessLogHasOneLinePerRequestWithoutQueriesOrCookies) {
  client.register_user("ada@example.com");
  client.request("GET", "/api/auth/me?secret=hunter2", std::nullopt);
  // Stopped before the log is read, so that no line is still to come and the checks for absent
  // text cover the whole run.
  ASSERT_EQ(server.stop(), 0);
  const auto log = server.log();
  EXPECT_NE(log.find("POST /api/auth/register 201 "), std::string::npos) << log;
  EXPECT_NE(log.find("GET /api/auth/me 200 "), std::string::npos) << log;
  EXPECT_EQ(log.find("hunter2"), std::string::npos);
  EXPECT_EQ(log.find(*client.session), std::string::npos);
  EXPECT_EQ(log.find("correct horse"), std::string::npos);
}

TEST_F(HttpTest, StopsCleanlyOnSigtermAndSigint) {
  client.register_user("ada@example.com");
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.log();
  // The first signal ended the process, so it is started again for the second one.
  server.start();
  EXPECT_EQ(server.stop(SIGINT), 0) << server.log();
}

TEST_F(HttpTest, ListensOnTheBoundPortItPrinted) {
  // Port 0 only means "pick a free one" when binding, so it must not be reported as the port in
  // use.
  EXPECT_GT(server.port(), 0);
  EXPECT_EQ(server.origin(), "http://127.0.0.1:" + std::to_string(server.port()));
}

TEST(HttpStartup, AnUnknownOptionExitsWithUsage) {
  TestServerOptions options = with_args({"--no-such-option"});
  // Keeps the constructor from starting the process. The failure then comes from start() inside
  // EXPECT_THROW, and the server object is still there to give its log.
  options.start = false;
  TestServer server(options);
  EXPECT_THROW(server.start(), std::runtime_error);
  EXPECT_NE(server.log().find("unknown option --no-such-option"), std::string::npos)
      << server.log();
}

}  // namespace
}  // namespace tuvo::test
