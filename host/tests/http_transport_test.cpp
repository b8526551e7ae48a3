// The transport against a real HTTP server in this process: keep-alive,
// decoding, cookies on every hop, redirects, failures, concurrency.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>

#include "commands/api_request/api_request.hpp"
#include "support/brotli_fixture.hpp"
#include "support/fetch.hpp"
#include "support/strings.hpp"
#include "support/test_server.hpp"

namespace tuvo::http {
namespace {

using commands::api::api_result_json;
using testing::Reply;
using testing::ServedRequest;
using testing::TestServer;
using testing::TransportFixture;

// A missing file reads as empty, so tests that expect no file at all check exists() instead.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plain 200 with no headers of its own, for tests that look mainly at what the client sent.
Reply ok(std::string body = "ok") { return Reply{200, {}, std::move(body)}; }

TEST(Transport, SendsAcceptButNoUserAgentAndReusesTheConnection) {
  TestServer server([](const ServedRequest&) { return ok(); });
  TransportFixture client;
  // Each fetch has its answer before the next one starts, so the connection is idle again and can
  // be reused.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.fetch(testing::get(server.url("/a"))).ok());
  auto mine = testing::get(server.url("/b"));
  mine.headers.push_back({"Accept", "application/json"});
  mine.headers.push_back({"X-Client-Id", "c-1"});
  ASSERT_TRUE(client.fetch(mine).ok());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4U);
  EXPECT_EQ(requests[0].header("accept"), "*/*");
  EXPECT_FALSE(requests[0].header("user-agent"));
  EXPECT_FALSE(requests[0].header("cookie"));
  const auto encodings = requests[0].header("accept-encoding").value_or("");
  EXPECT_NE(encodings.find("gzip"), std::string::npos);
  EXPECT_NE(encodings.find("br"), std::string::npos);
  EXPECT_EQ(requests[3].header("accept"), "application/json");
  EXPECT_EQ(requests[3].count("accept"), 1U);
  EXPECT_EQ(requests[3].header("x-client-id"), "c-1");
  EXPECT_EQ(server.connections(), 1);  // one kept-alive connection for all four
}

TEST(Transport, SendsTheUrlPercentEncodedWhereItMustBe) {
  TestServer server([](const ServedRequest&) { return ok(); });
  TransportFixture client;
  // The space becomes %20 and the two UTF-8 bytes of the accented letter become %C3%A9, while the
  // ?, = and & that give the query its structure stay as they are.
  ASSERT_TRUE(client.fetch(testing::get(server.url("/api/search?q=two words&t=caf\xC3\xA9"))).ok());
  EXPECT_EQ(server.requests().at(0).target, "/api/search?q=two%20words&t=caf%C3%A9");
}

// The chunk sizes belong to the framing, so the body must come out as one piece without them.
TEST(Transport, PutsChunkedBodiesTogether) {
  TestServer server([](const ServedRequest&) {
    return Reply{200, {}, "a body sent in several chunks", Reply::Framing::Chunked};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/")));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value().body, "a body sent in several chunks");
}

TEST(Transport, DecodesBrotliAndDropsTheHeadersThatDescribedIt) {
  TestServer server([](const ServedRequest&) {
    return Reply{200,
                 {{"Content-Encoding", "br"}, {"Content-Type", "text/plain"}},
                 testing::brotli_encoded_text(),
                 Reply::Framing::Chunked};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/")));
  ASSERT_TRUE(result.ok()) << result.error();
  const auto json = api_result_json(result.value());
  EXPECT_EQ(json["body"], testing::brotli_plain_text());
  // Compares the whole header object, so a leftover content-encoding would fail. The body is
  // already decoded, and a reader who believed that header would decode it twice.
  EXPECT_EQ(json["headers"], (nlohmann::ordered_json{{"content-type", "text/plain"}}));
}

// Cookies with a longer path go first, and those with equal paths follow in the order they were
// set. For /api/me that puts scoped (path /api) before sid and theme (path /). For /other the /api
// path does not match, so scoped stays out.
TEST(Transport, StoresEverySetCookieAndSendsThemNextTime) {
  TestServer server([](const ServedRequest& r) {
    if (r.target == "/login") {
      return Reply{200,
                   {{"Set-Cookie", "sid=s1; Path=/; HttpOnly; Max-Age=3600"},
                    {"Set-Cookie", "theme=dark; Path=/"},
                    {"Set-Cookie", "scoped=1; Path=/api"}},
                   "in"};
    }
    return ok();
  });
  TransportFixture client;
  ASSERT_TRUE(client.fetch(testing::get(server.url("/login"))).ok());
  ASSERT_TRUE(client.fetch(testing::get(server.url("/api/me"))).ok());
  ASSERT_TRUE(client.fetch(testing::get(server.url("/other"))).ok());
  const auto requests = server.requests();
  EXPECT_EQ(requests[1].header("cookie"), "scoped=1; sid=s1; theme=dark");
  // All cookies share one header, joined with semicolons.
  EXPECT_EQ(requests[1].count("cookie"), 1U);
  EXPECT_EQ(requests[2].header("cookie"), "sid=s1; theme=dark");
}

// A cookie without Max-Age or Expires lives in memory only. Both cookies go out on the next
// request, but the file holds just kept, so that is the one left after the restart.
TEST(Transport, SessionCookiesAreSentButNeverWritten) {
  TestServer server([](const ServedRequest& r) {
    if (r.target == "/set") {
      return Reply{200,
                   {{"Set-Cookie", "tmp=1; Path=/"}, {"Set-Cookie", "kept=2; Path=/; Max-Age=600"}},
                   ""};
    }
    return ok();
  });
  TransportFixture client;
  ASSERT_TRUE(client.fetch(testing::get(server.url("/set"))).ok());
  ASSERT_TRUE(client.fetch(testing::get(server.url("/next"))).ok());
  EXPECT_EQ(server.requests()[1].header("cookie"), "tmp=1; kept=2");
  const std::string file = read_file(client.jar_file());
  EXPECT_EQ(file.find("tmp="), std::string::npos);
  EXPECT_NE(file.find("kept=2"), std::string::npos);

  client.restart();
  ASSERT_TRUE(client.fetch(testing::get(server.url("/after-restart"))).ok());
  EXPECT_EQ(server.requests()[2].header("cookie"), "kept=2");
}

// Only a failed exchange counts as an error; a 401 or 500 that arrives whole is a normal result.
// The cookie has an empty value but 60 seconds to live, so it is stored as "sid=" and not treated
// as a deletion.
TEST(Transport, ErrorStatusesAreAnswersAndStillSaveTheJar) {
  for (int status : {401, 500}) {
    TestServer server([status](const ServedRequest&) {
      return Reply{status, {{"Set-Cookie", "sid=; Path=/; Max-Age=60"}}, "{\"error\":{}}"};
    });
    TransportFixture client;
    const auto result = client.fetch(testing::get(server.url("/api/auth/me")));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().status, status);
    EXPECT_EQ(result.value().body, "{\"error\":{}}");
    EXPECT_NE(read_file(client.jar_file()).find("sid="), std::string::npos) << status;
  }
}

// An empty string and no value are different requests. The first sends a body of length 0 and says
// so with Content-Length: 0; the second sends no body, even for a POST.
TEST(Transport, EmptyBodyAndNoBody) {
  TestServer server([](const ServedRequest&) { return ok(); });
  TransportFixture client;
  ASSERT_TRUE(client.fetch(Request{"POST", server.url("/empty"), {}, std::string{}}).ok());
  ASSERT_TRUE(client.fetch(Request{"POST", server.url("/none"), {}, std::nullopt}).ok());
  ASSERT_TRUE(client
                  .fetch(Request{"PATCH",
                                 server.url("/json"),
                                 {{"Content-Type", "application/json"}},
                                 std::string("{\"title\":\"caf\xC3\xA9\"}")})
                  .ok());
  ASSERT_TRUE(client.fetch(Request{"DELETE", server.url("/gone"), {}, std::nullopt}).ok());
  const auto r = server.requests();
  ASSERT_EQ(r.size(), 4U);
  EXPECT_EQ(r[0].method, "POST");
  EXPECT_TRUE(r[0].has_body);
  EXPECT_EQ(r[0].header("content-length"), "0");
  EXPECT_FALSE(r[0].header("content-type"));  // no invented form type
  EXPECT_EQ(r[1].method, "POST");
  EXPECT_FALSE(r[1].has_body);
  EXPECT_EQ(r[2].method, "PATCH");
  EXPECT_EQ(r[2].body, "{\"title\":\"caf\xC3\xA9\"}");
  EXPECT_EQ(r[2].header("content-type"), "application/json");
  EXPECT_FALSE(r[2].header("expect"));
  EXPECT_EQ(r[3].method, "DELETE");
  EXPECT_FALSE(r[3].has_body);
}

// A client that sends Expect: 100-continue holds the body back until the server agrees. The server
// answers with the number of bytes it received, which must be 3 * 1024 * 1024 = 3145728, so a body
// cut short would show.
TEST(Transport, LargeBodiesGoOutWithoutWaitingForContinue) {
  TestServer server([](const ServedRequest& r) { return ok(std::to_string(r.body.size())); });
  TransportFixture client;
  const std::string big(3 * 1024 * 1024, 'x');
  const auto result = client.fetch(Request{"PUT", server.url("/upload"), {}, big});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value().body, std::to_string(big.size()));
}

TEST(Transport, FollowsTenRedirectsWithCookiesOnEveryHop) {
  // Hop 0 is the request itself; hops 1 to 10 are the ten redirects.
  TestServer server([](const ServedRequest& r) {
    // Skips the five characters of "/hop/", so "/hop/7" gives 7.
    const int n = std::stoi(r.target.substr(5));
    const std::string cookie =
        testing::cat("c", std::to_string(n), "=v", std::to_string(n), "; Path=/; Max-Age=3600");
    if (n < 10) {
      // Relative and absolute locations both occur in the wild.
      const std::string next = testing::cat("/hop/", std::to_string(n + 1));
      // Odd hops answer with a path alone and even hops with a full URL built from the Host
      // header, so both forms are followed in the same chain.
      const std::string location = n % 2 ? next : "http://" + r.header("host").value_or("") + next;
      return Reply{302, {{"Location", location}, {"Set-Cookie", cookie}}, ""};
    }
    return Reply{200, {{"Set-Cookie", cookie}}, "end of chain"};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/hop/0")));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value().status, 200);
  EXPECT_EQ(result.value().body, "end of chain");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 11U);
  std::string expected;
  for (int n = 0; n <= 10; ++n) {
    // Compared before this hop's own cookie is added, because a hop can only send what earlier
    // answers set. Hop 0 sends none and hop 2 sends "c0=v0; c1=v1". The paths are all equal, so
    // the cookies keep the order they were set in.
    EXPECT_EQ(requests[n].header("cookie").value_or(""), expected) << "hop " << n;
    if (!expected.empty()) expected.append("; ");
    expected.append("c").append(std::to_string(n)).append("=v").append(std::to_string(n));
  }
  const std::string file = read_file(client.jar_file());
  // One line per cookie, c0 to c10, including the one from the final 200 answer.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 11);
}

// This chain never ends. The client asks for /hop/0 to /hop/10, and the answer to the last of
// these is the eleventh redirect, which it does not follow. The cookies from those answers are not
// written, because the request as a whole failed.
TEST(Transport, AnEleventhRedirectFailsAndSavesNothing) {
  TestServer server([](const ServedRequest& r) {
    const int n = std::stoi(r.target.substr(5));
    return Reply{302,
                 {{"Location", testing::cat("/hop/", std::to_string(n + 1))},
                  {"Set-Cookie", testing::cat("c", std::to_string(n), "=1; Path=/; Max-Age=60")}},
                 ""};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/hop/0")));
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("too many redirects"), std::string::npos) << result.error();
  EXPECT_EQ(server.requests().size(), 11U);  // the request and ten redirects, no more
  EXPECT_FALSE(std::filesystem::exists(client.jar_file()));
}

// One redirect: the method sent first, the status that answers it, and what the second request
// should look like. keeps_body also decides whether Content-Type is sent again, since that header
// describes the body.
struct RedirectCase {
  const char* method;
  int status;
  const char* expected_method;
  bool keeps_body;
};

TEST(Transport, RewritesMethodAndBodyOnRedirectTheUsualWay) {
  // 301 and 302 turn a POST into a GET but leave a PUT alone, 303 turns both into a GET, and 307
  // and 308 keep the method and the body.
  const RedirectCase cases[] = {
      {"POST", 301, "GET", false},   {"POST", 302, "GET", false}, {"POST", 303, "GET", false},
      {"PUT", 303, "GET", false},    {"PUT", 302, "PUT", true},   {"POST", 307, "POST", true},
      {"PATCH", 308, "PATCH", true},
  };
  for (const auto& c : cases) {
    const int status = c.status;
    TestServer server([status](const ServedRequest& r) {
      if (r.target == "/start") return Reply{status, {{"Location", "/end"}}, ""};
      // Echoes what arrived after the redirect: PUT with 302 gives "PUT:payload", POST with 302
      // gives "GET:".
      return ok(r.method + ":" + r.body);
    });
    TransportFixture client;
    const auto result = client.fetch(
        Request{c.method, server.url("/start"), {{"Content-Type", "text/plain"}}, "payload"});
    ASSERT_TRUE(result.ok()) << result.error();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].method, c.expected_method) << c.method << " " << c.status;
    EXPECT_EQ(requests[1].has_body, c.keeps_body) << c.method << " " << c.status;
    EXPECT_EQ(requests[1].header("content-type").has_value(), c.keeps_body);
    EXPECT_EQ(result.value().body,
              std::string(c.expected_method) + ":" + (c.keeps_body ? "payload" : ""));
  }
}

// The page gets one value per lower-case name. A value with bytes outside ASCII is dropped
// together with its name, while a tab inside a value is allowed.
TEST(Transport, RepeatedHeadersKeepTheLastValueAndUnprintableValuesAreLeftOut) {
  TestServer server([](const ServedRequest&) {
    return Reply{200,
                 {{"X-Twice", "first"},
                  {"X-Twice", "second"},
                  {"X-Bytes", "caf\xC3\xA9"},
                  {"X-Tab", "a\tb"},
                  {"X-Request-Id", "r-1"}},
                 "plain"};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/")));
  ASSERT_TRUE(result.ok());
  const auto json = api_result_json(result.value());
  EXPECT_EQ(json["headers"]["x-twice"], "second");
  EXPECT_FALSE(json["headers"].contains("x-bytes"));
  EXPECT_EQ(json["headers"]["x-tab"], "a\tb");
  EXPECT_EQ(json["headers"]["x-request-id"], "r-1");
  EXPECT_FALSE(json["headers"].contains("content-length"));
}

// FF and FE can never be part of UTF-8, so each becomes its own U+FFFD. E2 82 is the start of a
// three-byte character that breaks off, and the two bytes together become a single U+FFFD.
TEST(Transport, NonUtf8BodiesArriveWithReplacementCharacters) {
  TestServer server([](const ServedRequest&) { return ok("ok \xFF\xFE then \xE2\x82 end"); });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/")));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(api_result_json(result.value())["body"],
            "ok \xEF\xBF\xBD\xEF\xBF\xBD then \xEF\xBF\xBD end");
}

TEST(Transport, RefusesBeforeSendingAndSavesNothing) {
  TestServer server([](const ServedRequest&) {
    return Reply{200, {{"Set-Cookie", "a=1; Max-Age=60"}}, ""};
  });
  TransportFixture client;
  // The rows with a bad header or method use the running server's address, so its empty request
  // list shows that they were refused before sending. A line break in a header value has to be
  // refused because it would begin a new header line. One client serves every row, so the check
  // for the jar file at the end covers them all.
  const struct {
    Request request;
    const char* words;
  } cases[] = {
      {Request{"GET", "not a url", {}, {}}, "invalid URL"},
      {Request{"GET", "/relative/path", {}, {}}, "invalid URL"},
      {Request{"GET", "ftp://127.0.0.1/file", {}, {}}, "scheme"},
      {Request{"GET", "file:///etc/passwd", {}, {}}, "scheme"},
      {Request{"GET", server.url("/"), {{"Bad Name", "x"}}, {}}, "header name"},
      {Request{"GET", server.url("/"), {{"X-Ok", "line\r\nInjected: 1"}}, {}}, "header value"},
      {Request{"GE T", server.url("/"), {}, {}}, "invalid HTTP method"},
  };
  for (const auto& c : cases) {
    const auto result = client.fetch(c.request);
    ASSERT_FALSE(result.ok()) << c.request.url;
    EXPECT_NE(result.error().find(c.words), std::string::npos) << result.error();
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(std::filesystem::exists(client.jar_file()));
}

TEST(Transport, ConnectionFailuresAreRejections) {
  // Starting a server and destroying it at the end of the block gives a port number that was just
  // in use and where nothing should answer any more.
  int port = 0;
  {
    TestServer closed([](const ServedRequest&) { return ok(); });
    port = closed.port();
  }
  TransportFixture client;
  const auto result =
      client.fetch(testing::get(testing::cat("http://127.0.0.1:", std::to_string(port), "/")));
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  EXPECT_FALSE(std::filesystem::exists(client.jar_file()));
}

// The status and headers arrive, but only 5 of the 100 announced bytes follow. The request fails
// as a whole: the caller gets no partial body and no jar is written.
TEST(Transport, ABodyCutShortIsARejection) {
  TestServer server([](const ServedRequest&) {
    // Announces more bytes than it sends, then closes.
    return Reply{200, {{"Content-Length", "100"}}, "short", Reply::Framing::Close};
  });
  TransportFixture client;
  const auto result = client.fetch(testing::get(server.url("/")));
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(std::filesystem::exists(client.jar_file()));
}

TEST(Transport, AHundredRequestsAreInFlightAtOnce) {
  constexpr int kRequests = 100;
  // Declared before the server because its handlers refer to these variables; the server is
  // destroyed first.
  std::mutex mutex;
  std::condition_variable all_arrived;
  int waiting = 0;
  int most_waiting = 0;
  // Every handler holds its answer until all requests have arrived, which
  // can only happen if the client keeps them all in flight together.
  TestServer server([&](const ServedRequest& r) {
    std::unique_lock lock(mutex);
    most_waiting = std::max(most_waiting, ++waiting);
    all_arrived.notify_all();
    // Waiting releases the mutex, which lets the other handlers in to count themselves. The
    // hundredth makes the condition true and its notify_all wakes the rest. The time limit keeps a
    // handler from blocking for good.
    all_arrived.wait_for(lock, std::chrono::seconds{30}, [&] { return most_waiting == kRequests; });
    return ok(r.target);
  });
  TransportFixture client;
  std::vector<std::future<Result<Response>>> answers;
  for (int i = 0; i < kRequests; ++i) {
    // The callback may run on another thread after this loop turn has ended, so it shares
    // ownership of the promise. The future is taken before the request is handed over.
    auto promise = std::make_shared<std::promise<Result<Response>>>();
    answers.push_back(promise->get_future());
    // Uses submit() directly, since fetch() waits for its answer and would send the requests one
    // at a time.
    client.transport().submit(testing::get(server.url(testing::cat("/r/", std::to_string(i)))),
                              [promise](Result<Response> r) { promise->set_value(std::move(r)); });
  }
  for (int i = 0; i < kRequests; ++i) {
    auto result = answers[i].get();
    ASSERT_TRUE(result.ok()) << result.error();
    // Each answer repeats its own target, so answers[7] must hold "/r/7". An answer delivered to
    // the wrong request would show here.
    EXPECT_EQ(result.value().body, testing::cat("/r/", std::to_string(i)));
  }
  EXPECT_EQ(most_waiting, kRequests);
}

}  // namespace
}  // namespace tuvo::http
