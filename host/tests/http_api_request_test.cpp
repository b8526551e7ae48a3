// The api_request command: arguments, result shape, the shared client and the
// jar file as the command sees it across restarts.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>

#include "bridge/invocation.hpp"
#include "commands/api_request/api_request.hpp"
#include "commands/host_commands.hpp"
#include "cookies/jar_file.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "support/test_server.hpp"

namespace tuvo::commands::api {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::TestServer;

// Reads the bytes unchanged. A file that cannot be opened comes back as an empty string rather
// than as an error.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so the text replaces whatever an earlier case or client left there. The parent
// folder must already exist, because opening a stream does not create one. The stream closes on
// return, so the text is out before a client is started on it.
void write_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Keeps the permission bits and drops the file type: a regular file with st_mode 0100600 gives
// 0600. If stat fails, the test is marked as failed and the zeroed struct gives 0.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777U;
}

// Calls the parser directly, with no registry or server. Each rejected row breaks one argument
// only, so the message has to name that one. The two accepted rows show that a null body and an
// absent body key are both fine.
TEST(ApiRequestArgs, NamesTheArgumentAndTheCommand) {
  struct Case {
    nlohmann::json args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {{{"method", "GET"},
        {"url", "http://h/"},
        {"headers", nlohmann::json::object()},
        {"body", nullptr}},
       nullptr},
      {{{"method", "GET"}, {"url", "http://h/"}, {"headers", nlohmann::json::object()}}, nullptr},
      {{{"url", "http://h/"}, {"headers", nlohmann::json::object()}},
       "invalid args `method` for command `api_request`: command api_request missing required key "
       "method"},
      {{{"method", 5}, {"url", "http://h/"}, {"headers", nlohmann::json::object()}},
       "invalid args `method` for command `api_request`: expected a string"},
      {{{"method", "GET"}, {"headers", nlohmann::json::object()}},
       "invalid args `url` for command `api_request`: command api_request missing required key "
       "url"},
      {{{"method", "GET"}, {"url", "http://h/"}},
       "invalid args `headers` for command `api_request`: command api_request missing required key "
       "headers"},
      {{{"method", "GET"}, {"url", "http://h/"}, {"headers", {{"a", 1}}}},
       "invalid args `headers` for command `api_request`: expected a map of strings"},
      {{{"method", "GET"},
        {"url", "http://h/"},
        {"headers", nlohmann::json::object()},
        {"body", 3}},
       "invalid args `body` for command `api_request`: expected a string or null"},
  };
  for (const auto& c : cases) {
    const auto request = api_request_from_args(c.args);
    if (c.error == nullptr) {
      EXPECT_TRUE(request.ok()) << c.args.dump();
    } else {
      // Stops here if the arguments were accepted, because the next check reads the error.
      ASSERT_FALSE(request.ok()) << c.args.dump();
      EXPECT_EQ(request.error(), c.error);
    }
  }
}

TEST(ApiRequestResult, KeepsStatusHeadersBodyInThatOrder) {
  Response response{201, {{"Content-Type", "application/json"}, {"content-length", "2"}}, "{}"};
  // Comparing the dumped text makes the key order count, which comparing parsed objects might not.
  // It also shows the header name in lower case and content-length left out.
  EXPECT_EQ(api_result_json(response).dump(),
            R"({"status":201,"headers":{"content-type":"application/json"},"body":"{}"})");
}

TEST(ApiRequestResult, GivesTheBodyAsBase64WhenAskedSoBinaryArrivesIntact) {
  // The length is given because the bytes include a NUL, where a plain C string would end. The 11
  // bytes become 16 base64 characters, the last one padding.
  const std::string bytes("PK\x03\x04\xff\xfe\x00\x80zip", 11);
  Response response{200, {{"Content-Type", "application/zip"}}, bytes};
  EXPECT_EQ(api_result_json(response, BodyEncoding::Base64)["body"], "UEsDBP/+AIB6aXA=");
  // The text path stays as it is: each invalid byte becomes U+FFFD.
  const std::string lossy("PK\x03\x04\xEF\xBF\xBD\xEF\xBF\xBD\x00\xEF\xBF\xBDzip", 17);
  // With no encoding argument the result is text. The three invalid bytes FF, FE and 80 grow to
  // three bytes each, so 11 bytes become 17, and the NUL stays where it was.
  EXPECT_EQ(api_result_json(response)["body"], lossy);
  struct Case {
    nlohmann::json args;
    const char* error;  // nullptr: accepted
  };
  // An absent key and an explicit null are both accepted, like the two named encodings. An unknown
  // name and a value of the wrong type share one message.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), nullptr},
      {{{"bodyEncoding", nullptr}}, nullptr},
      {{{"bodyEncoding", "text"}}, nullptr},
      {{{"bodyEncoding", "base64"}}, nullptr},
      {{{"bodyEncoding", "hex"}},
       "invalid args `bodyEncoding` for command `api_request`: expected \"text\" or \"base64\""},
      {{{"bodyEncoding", 1}},
       "invalid args `bodyEncoding` for command `api_request`: expected \"text\" or \"base64\""},
  };
  for (const auto& c : cases) {
    const auto encoding = body_encoding_from_args(c.args);
    EXPECT_EQ(encoding.ok(), c.error == nullptr) << c.args.dump();
    if (c.error) {
      EXPECT_EQ(encoding.error(), c.error);
    }
  }
}

// Eight threads ask for the client before it exists. The yield inside the factory gives the others
// time to arrive while the first build is still going on, and the counter shows how often the
// factory ran.
TEST(LazyTransport, RacingFirstCallsBuildOneClient) {
  const testing::TempDir dir;
  std::atomic<int> built{0};
  LazyTransport lazy([&] {
    ++built;
    std::this_thread::yield();
    return std::make_unique<Transport>(cookies::CookieStore::open(dir.path() / "jar"));
  });
  std::vector<std::thread> callers;
  std::vector<Transport*> seen(8);
  // Each thread writes only its own slot of a vector that already has its full size, so the slots
  // need no lock. They are read after the joins.
  for (int i = 0; i < 8; ++i) callers.emplace_back([&, i] { seen[i] = &lazy.get(); });
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(built.load(), 1);
  for (auto* transport : seen) EXPECT_EQ(transport, seen[0]);
}

// The statement runs in a child process, and its error output must match the text. An exception
// that escaped from get() would not count as a death, so the failure has to end the process itself
// and carry the factory's message.
TEST(LazyTransportDeath, AClientThatCannotBeBuiltEndsTheProcess) {
  EXPECT_DEATH(
      {
        LazyTransport lazy(
            []() -> std::unique_ptr<Transport> { throw std::runtime_error("no curl"); });
        lazy.get();
      },
      "build http client: no curl");
}

// The command as the page reaches it: through the registry, with a fresh
// client per "program run" built over the same data directory.
class ApiRequestCommand : public ::testing::Test {
 protected:
  // The body runs once all members are built, so start() can use the platform and the server's
  // address is ready for the tests.
  ApiRequestCommand() : server_([this](const ServedRequest& r) { return respond(r); }) { start(); }

  [[nodiscard]] std::filesystem::path jar_file() const {
    return dir_.path() / "app.tuvo.desktop" / cookies::kJarFileName;
  }

  // Replaces the registry, which destroys the previous one before the commands are registered
  // again. The directory and the server stay, so cookies can only carry over through the jar file,
  // and the server's request numbers keep counting across restarts.
  void start() {
    registry_ = std::make_unique<bridge::CommandRegistry>();
    commands::register_host_commands(*registry_, "http://127.0.0.1:8787", platform_);
  }

  // Turns the completion callback into a blocking call. The completion shares ownership of the
  // promise, so the promise lives as long as the callback does. It must be called exactly once: a
  // second set_value throws, and without a first one get() keeps waiting.
  bridge::CommandOutcome invoke(const nlohmann::json& args) {
    auto promise = std::make_shared<std::promise<bridge::CommandOutcome>>();
    auto future = promise->get_future();
    registry_->dispatch("api_request", args,
                        bridge::Completion([promise](bridge::CommandOutcome o) {
                          promise->set_value(std::move(o));
                        }));
    return future.get();
  }

  // For calls that should succeed: a command error fails the test and gives JSON null. The default
  // body is JSON null too, which means no body.
  nlohmann::json call(const std::string& method, const std::string& path,
                      nlohmann::json body = nullptr) {
    auto outcome = invoke({{"method", method},
                           {"url", server_.url(path)},
                           {"headers", {{"x-client-id", "test"}}},
                           {"body", body}});
    if (auto* error = std::get_if<bridge::CommandError>(&outcome)) {
      ADD_FAILURE() << error->message;
      return nullptr;
    }
    return nlohmann::json(std::get<bridge::CommandValue>(outcome));
  }

  // Requests count from 0 in the order the server recorded them. An empty result means that no
  // Cookie header was sent.
  std::optional<std::string> cookie_sent(std::size_t request) {
    return server_.requests().at(request).header("cookie");
  }

  // Login sets one cookie that lasts 30 days (2592000 seconds) and one without a lifetime, so
  // tests can tell stored cookies from session ones. Logout ends sid with Max-Age=0. Other targets
  // set nothing.
  static Reply respond(const ServedRequest& r) {
    if (r.target == "/api/auth/login") {
      return Reply{200,
                   {{"Set-Cookie", "sid=s1; Path=/; HttpOnly; SameSite=Lax; Max-Age=2592000"},
                    {"Set-Cookie", "seen=1; Path=/"}},
                   R"({"user":{"id":"u1"}})"};
    }
    if (r.target == "/api/auth/logout") {
      return Reply{200, {{"Set-Cookie", "sid=; Path=/; Max-Age=0"}}, "{}"};
    }
    return Reply{200, {}, R"({"ok":true})"};
  }

  // The order matters: the platform is built from the directory's path, so the directory comes
  // first. Members are destroyed in reverse, so the registry goes while the server and the
  // directory still exist.
  testing::TempDir dir_;
  testing::FakePlatform platform_{dir_.path()};
  TestServer server_;
  std::unique_ptr<bridge::CommandRegistry> registry_;
};

TEST_F(ApiRequestCommand, AFreshInstallCreatesThePrivateFileAfterTheFirstResponse) {
  // Registering the commands must not touch the disk; even the folder is missing until a response
  // has come in.
  EXPECT_FALSE(std::filesystem::exists(jar_file().parent_path()));
  const auto result = call("POST", "/api/auth/login", R"({"email":"a@b.c"})");
  EXPECT_EQ(result["status"], 200);
  EXPECT_EQ(result["body"], R"({"user":{"id":"u1"}})");
  EXPECT_FALSE(cookie_sent(0));
  EXPECT_EQ(mode_of(jar_file()), 0600U);
  const std::string text = read_file(jar_file());
  EXPECT_NE(text.find("sid=s1"), std::string::npos);
  EXPECT_EQ(text.find("seen="), std::string::npos);  // no expiry, never written

  call("GET", "/api/auth/me");
  EXPECT_EQ(cookie_sent(1), "sid=s1; seen=1");
  // Checked again because a later response rewrites the file, and the rewrite must keep it
  // private.
  EXPECT_EQ(mode_of(jar_file()), 0600U);
}

// Uses invoke() and the envelope text because call() returns a plain nlohmann::json, which sorts
// its keys and would put body first.
TEST_F(ApiRequestCommand, ThePageReceivesStatusHeadersBodyInThatOrder) {
  const auto outcome = invoke({{"method", "GET"},
                               {"url", server_.url("/api/auth/me")},
                               {"headers", nlohmann::json::object()},
                               {"body", nullptr}});
  const std::string envelope = bridge::reply_envelope(outcome);
  const auto status = envelope.find("\"status\"");
  const auto headers = envelope.find("\"headers\"");
  const auto body = envelope.find("\"body\"");
  ASSERT_NE(status, std::string::npos) << envelope;
  EXPECT_LT(status, headers) << envelope;
  EXPECT_LT(headers, body) << envelope;
}

// The requests are 0 login, 1 me, 2 logout and 3 me. After the first restart sid is sent without
// seen, which had no lifetime. After the logout there is nothing left to send or to store.
TEST_F(ApiRequestCommand, TheSessionSurvivesARestart) {
  call("POST", "/api/auth/login");
  start();  // the program starts again
  call("GET", "/api/auth/me");
  EXPECT_EQ(cookie_sent(1), "sid=s1");
  call("POST", "/api/auth/logout");
  start();
  call("GET", "/api/auth/me");
  EXPECT_FALSE(cookie_sent(3));
  EXPECT_EQ(read_file(jar_file()), "");
}

TEST_F(ApiRequestCommand, ABrokenJarFileStartsEmptyAndIsRewritten) {
  const std::string good =
      R"({"raw_cookie":"sid=old; Path=/","path":["/",true],"domain":{"HostOnly":"127.0.0.1"},"expires":{"AtUtc":"2099-01-01T00:00:00Z"}})";
  const std::string expired =
      R"({"raw_cookie":"gone=1; Path=/","path":["/",true],"domain":{"HostOnly":"127.0.0.1"},"expires":{"AtUtc":"2001-01-01T00:00:00Z"}})";
  // One unreadable line discards the whole file, even when a good line comes before it: cutting
  // the second line at 50 characters leaves an open JSON object, and sid=old is not sent either.
  // An expired line is different, as it drops only its own cookie.
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> sent;
  } cases[] = {
      {"valid", good + "\n", "sid=old"},
      {"last line cut off", good + "\n" + good.substr(0, 50), std::nullopt},
      {"empty line between", good + "\n\n" + good + "\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"expired while closed", good + "\n" + expired + "\n", "sid=old"},
  };
  // The server lives through all the rows, so each row's request has the next number.
  std::size_t request = 0;
  for (const auto& c : cases) {
    std::filesystem::create_directories(jar_file().parent_path());
    write_file(jar_file(), c.text);
    // Started after the file is written, so the new client loads this row's text and nothing the
    // previous client held.
    start();
    call("GET", "/api/auth/me");
    EXPECT_EQ(cookie_sent(request++), c.sent) << c.name;
    // The completed response rewrote the file from what was loaded.
    const std::string after = read_file(jar_file());
    EXPECT_EQ(after.find("gone="), std::string::npos) << c.name;
    // The target sets no cookie, so the file afterwards holds just what was loaded: empty if
    // nothing could be sent, and otherwise a jar that parses again.
    EXPECT_EQ(after.empty(), !c.sent.has_value()) << c.name;
    if (c.sent) {
      EXPECT_TRUE(cookies::parse_jar_text(after, cookies::now_utc())) << c.name;
    }
  }
}

TEST_F(ApiRequestCommand, RejectsInvalidMethodsAndArguments) {
  const auto bad_method = invoke({{"method", "GET /"},
                                  {"url", server_.url("/")},
                                  {"headers", nlohmann::json::object()},
                                  {"body", nullptr}});
  ASSERT_TRUE(std::holds_alternative<bridge::CommandError>(bad_method));
  EXPECT_EQ(std::get<bridge::CommandError>(bad_method).message, "invalid HTTP method");
  // The body is missing as well, but it is optional, so the message names headers.
  const auto missing = invoke({{"method", "GET"}, {"url", server_.url("/")}});
  ASSERT_TRUE(std::holds_alternative<bridge::CommandError>(missing));
  EXPECT_NE(std::get<bridge::CommandError>(missing).message.find("`headers`"), std::string::npos);
  // Both calls were answered with an error before anything reached the server.
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace tuvo::commands::api
