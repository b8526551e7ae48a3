// Loopback sign-in: the handoff address, the callback listener and its
// replies, driven by a fake browser that connects like a real one would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <span>

#include "commands/host_commands.hpp"
#include "commands/social_login/callback_query.hpp"
#include "commands/social_login/reply_page.hpp"
#include "commands/social_login/social_login.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

namespace tuvo::commands::social {
namespace {

// Random bytes that never repeat a draw within a test run.
void counting_bytes(std::span<std::byte> out) {
  // The counter is shared by all callers in the program and only its low byte is used. Consecutive
  // 32-byte draws start 32 apart (00, 20, 40 and so on), so two sign-ins started one after the
  // other get different states.
  static std::atomic<unsigned> next{0};
  for (auto& b : out) b = static_cast<std::byte>(next++ & 0xFFU);
}

// Byte i is i * 8 + 7, which runs from 07 to ff over 32 bytes. The first one shows that a small
// value keeps its leading zero. Filling in several smaller calls would restart i and change the
// text.
TEST(SocialLogin, TheStateIsThirtyTwoRandomBytesInHex) {
  unsigned asked = 0;
  const auto state = random_state([&asked](std::span<std::byte> out) {
    asked += static_cast<unsigned>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::byte>(i * 8 + 7);
  });
  EXPECT_EQ(asked, 32U);
  EXPECT_EQ(state, "070f171f272f373f474f575f676f777f878f979fa7afb7bfc7cfd7dfe7eff7ff");
}

using namespace std::chrono_literals;

// The target is the second word of the line, with runs of blanks and tabs counted as one
// separator. A line without a second word gives an empty target.
TEST(CallbackQuery, RequestTarget) {
  EXPECT_EQ(request_target("GET /cb?id_token=x HTTP/1.1\r\n"), "/cb?id_token=x");
  EXPECT_EQ(request_target("  GET \t /a   HTTP/1.1"), "/a");
  EXPECT_EQ(request_target("GET"), "");
  EXPECT_EQ(request_target(""), "");
}

// A plus becomes a space, while %2B becomes a real plus that is not turned into a space
// afterwards. Incomplete or non-hex escapes stay as written, and a byte that is not valid UTF-8
// turns into U+FFFD (EF BF BD). That literal is split in two because the b of "byte" would
// otherwise be read as part of the hex escape.
TEST(CallbackQuery, DecodesComponents) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ada+Lovelace", "Ada Lovelace"},
      {"popup%20closed", "popup closed"},
      {"%41", "A"},
      {"%4a%4A", "JJ"},
      {"abc%4", "abc%4"},
      {"abc%", "abc%"},
      {"%zz1", "%zz1"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"bad%FFbyte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"a%2Bb", "a+b"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_component(c.in), c.out) << c.in;
}

// A repeated name keeps its last value, a second question mark ends the query, and a name without
// an equals sign gets an empty value. Only the first equals sign divides, so x=a=b gives "a=b".
// Names are decoded as well: na%6De is "name".
TEST(CallbackQuery, SplitsTheQuery) {
  using Map = std::map<std::string, std::string>;
  EXPECT_EQ(callback_parameters("/cb"), Map{});
  EXPECT_EQ(callback_parameters("/cb?a=1&b=2"), (Map{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(callback_parameters("/cb?a=1&a=2"), (Map{{"a", "2"}}));
  EXPECT_EQ(callback_parameters("/cb?a=1?b=2"), (Map{{"a", "1"}}));
  EXPECT_EQ(callback_parameters("/cb?flag&x=a=b"), (Map{{"flag", ""}, {"x", "a=b"}}));
  EXPECT_EQ(callback_parameters("/?na%6De=A+B"), (Map{{"name", "A B"}}));
}

TEST(ReplyPage, IsTheExactPage) {
  // The page is spelled out byte for byte. Content-Length counts bytes, not characters, so the
  // check mark adds three.
  const std::string body =
      "<!doctype html><meta charset=utf-8><title>Tuvo</title><body "
      "style=\"font-family:system-ui;text-align:center;padding:3rem;color:#333\"><h2>Signed in "
      "\xE2\x9C\x93</h2><p>You can close this tab and return to Tuvo.</p><script>setTimeout(()=>"
      "window.close(),400)</script>";
  EXPECT_EQ(reply_page(kSignedInHeading),
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  EXPECT_NE(reply_page(kCompletingHeading).find("<h2>Completing sign-in\xE2\x80\xA6</h2>"),
            std::string::npos);
}

// Connects to 127.0.0.1 (or `address`) on `port`, sends `bytes` and reads
// until the listener closes. Nothing when the connection is refused.
std::optional<std::string> exchange(int port, const std::string& bytes,
                                    const char* address = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &to.sin_addr);
  // Nothing is returned only when connecting fails. A listener that accepts and then closes
  // without a word gives an empty string, and tests rely on telling the two apart.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  // The loop ends at the listener's close or at a read error, so the reply is complete only
  // because the listener closes after answering.
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
    reply.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return reply;
}

}  // namespace

// For the command test below, which lives in another namespace.
std::optional<std::string> exchange_for_test(int port, const std::string& bytes) {
  return exchange(port, bytes);
}

namespace {

std::string get(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
}

// One social_login call with a fake browser that only remembers the address.
class SignIn {
 public:
  // The sign-in starts inside the constructor. All members exist before its body runs, so the
  // answer may arrive at once, even before the constructor returns.
  explicit SignIn(nlohmann::json args = {{"provider", "google"}},
                  std::chrono::milliseconds limit = 60s) {
    SocialLoginOptions options;
    // The origin ends in a slash on purpose: the opened address is expected to have a single slash
    // before desktop-auth.
    options.service_origin = "http://127.0.0.1:8787/";
    options.time_limit = limit;
    options.random_bytes = counting_bytes;
    options.open_browser = [this](const std::string& address) -> std::optional<std::string> {
      const std::lock_guard lock(mutex_);
      addresses_.push_back(address);
      return std::nullopt;
    };
    run_social_login(args, options, [this](http::Result<nlohmann::ordered_json> result) {
      promise_.set_value(std::move(result));
    });
  }

  // After result() has taken the answer the future is no longer valid, and waiting on it would be
  // undefined, hence the check. Tests that do not read the result still finish the sign-in with a
  // callback, which keeps this wait short.
  ~SignIn() {
    // The waiting thread answers into this object: never leave before it has.
    if (future_.valid()) future_.wait_for(30s);
  }
  SignIn(const SignIn&) = delete;
  SignIn& operator=(const SignIn&) = delete;
  SignIn(SignIn&&) = delete;
  SignIn& operator=(SignIn&&) = delete;

  [[nodiscard]] std::vector<std::string> addresses() {
    const std::lock_guard lock(mutex_);
    return addresses_;
  }
  // The handoff address is split with the same function that reads callbacks. at(0) throws if no
  // browser was opened, so port(), state() and callback() only work for a sign-in that got that
  // far.
  std::map<std::string, std::string> handoff() { return callback_parameters(addresses().at(0)); }
  int port() { return std::stoi(handoff().at("port")); }
  std::string state() { return handoff().at("state"); }

  // The browser comes back to the listener with `query` (and the state).
  std::string callback(const std::string& query) {
    // A refused connection becomes the word "refused", which shows() never accepts as a page.
    return exchange(port(), get("/?" + query + "&state=" + state())).value_or("refused");
  }

  // Call this once: get() empties the future, and finished() must not be asked after it. Without
  // an answer in 30 seconds the caller gets a failure instead of a hang.
  http::Result<nlohmann::ordered_json> result() {
    if (future_.wait_for(30s) != std::future_status::ready) return http::Failure{"no answer"};
    return future_.get();
  }
  // A zero wait only looks at the state of the future and leaves the answer in place for result().
  bool finished() { return future_.wait_for(0s) == std::future_status::ready; }

 private:
  std::mutex mutex_;
  std::vector<std::string> addresses_;
  std::promise<http::Result<nlohmann::ordered_json>> promise_;
  // Declared after promise_ because members are initialised in order of declaration and this one
  // is made from the promise.
  std::future<http::Result<nlohmann::ordered_json>> future_ = promise_.get_future();
};

// Searching backwards from position 0 can only match at the start, so the first test is a prefix
// check. An empty reply fails it.
bool shows(const std::string& reply, std::string_view heading) {
  return reply.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 &&
         reply.find("<h2>" + std::string(heading) + "</h2>") != std::string::npos;
}

// Both sign-ins are alive at once, so each holds its own listener and the ports have to differ.
TEST(SocialLogin, OpensTheHandoffPageWithPortAndAFreshState) {
  SignIn first;
  SignIn second(nlohmann::json{{"provider", "apple"}});
  const auto address = first.addresses().at(0);
  EXPECT_EQ(address.rfind("http://127.0.0.1:8787/desktop-auth?provider=google&port=", 0), 0U)
      << address;
  EXPECT_GT(first.port(), 0);
  EXPECT_EQ(first.state().size(), 64U);
  EXPECT_NE(first.state(), second.state());
  EXPECT_NE(first.port(), second.port());
  EXPECT_EQ(second.handoff().at("provider"), "apple");
  // These callbacks end both waits; otherwise each destructor would sit out its 30 seconds.
  first.callback("error=cancelled");
  second.callback("error=cancelled");
}

TEST(SocialLogin, RejectsOtherProvidersWithoutOpeningAnything) {
  // Provider names are matched with their case, so "Google" is refused. A missing key and a value
  // of the wrong type have their own messages, apart from the one for an unknown name.
  const struct {
    nlohmann::json args;
    const char* error;
  } cases[] = {
      {{{"provider", "github"}}, "unsupported provider"},
      {{{"provider", "Google"}}, "unsupported provider"},
      {nlohmann::json::object(),
       "invalid args `provider` for command `social_login`: command social_login missing required "
       "key provider"},
      {{{"provider", 1}}, "invalid args `provider` for command `social_login`: expected a string"},
  };
  for (const auto& c : cases) {
    SignIn sign_in(c.args);
    const auto result = sign_in.result();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
    // With no address recorded, port() and state() would throw here, so only the result is looked
    // at.
    EXPECT_TRUE(sign_in.addresses().empty());
  }
}

TEST(SocialLogin, OtherRequestsGetTheWaitingPageAndTheWaitGoesOn) {
  SignIn sign_in;
  // Browsers ask for the icon on their own. Such a request must neither end the wait nor use up
  // the listener.
  EXPECT_TRUE(shows(exchange(sign_in.port(), get("/favicon.ico")).value(), kCompletingHeading));
  EXPECT_FALSE(sign_in.finished());
  const auto reply = sign_in.callback("id_token=tok.en.x&name=Ada+Lovelace");
  EXPECT_TRUE(shows(reply, kSignedInHeading));
  const auto result = sign_in.result();
  ASSERT_TRUE(result.ok()) << result.error();
  // Comparing the dumped text also fixes the order of the keys, id_token before name.
  EXPECT_EQ(result.value().dump(), R"({"id_token":"tok.en.x","name":"Ada Lovelace"})");
  // The listener is gone once the command has answered.
  EXPECT_FALSE(exchange(sign_in.port(), get("/")));
}

TEST(SocialLogin, CallbackOutcomes) {
  // A missing and an empty name both become null, but an empty token is an error. When a query
  // carries both an error and a token, the error wins.
  const struct {
    const char* query;
    std::optional<std::string> result;  // the JSON answer, or nothing for a rejection
    std::string error;
  } cases[] = {
      {"id_token=abc", R"({"id_token":"abc","name":null})", ""},
      {"id_token=abc&name=", R"({"id_token":"abc","name":null})", ""},
      {"id_token=&name=Ada", std::nullopt, "no token returned"},
      {"error=cancelled", std::nullopt, "cancelled"},
      {"error=popup%20closed+by%20user", std::nullopt, "popup closed by user"},
      {"id_token=abc%4", R"({"id_token":"abc%4","name":null})", ""},
      {"id_token=%41bc", R"({"id_token":"Abc","name":null})", ""},
      {"error=denied&id_token=abc", std::nullopt, "denied"},
  };
  for (const auto& c : cases) {
    // An accepted callback ends the sign-in, so each case needs a new one.
    SignIn sign_in;
    // The browser sees the signed-in page even when the command is rejected. The outcome shows
    // only in the command's answer.
    EXPECT_TRUE(shows(sign_in.callback(c.query), kSignedInHeading)) << c.query;
    const auto result = sign_in.result();
    // This has to stop the test on a mismatch, because the branch below reads the value or the
    // error according to what the case expects.
    ASSERT_EQ(result.ok(), c.result.has_value()) << c.query;
    if (c.result) {
      EXPECT_EQ(result.value().dump(), *c.result) << c.query;
    } else {
      EXPECT_EQ(result.error(), c.error) << c.query;
    }
  }
}

TEST(SocialLogin, ACallbackWithoutTheRightStateIsNotAccepted) {
  SignIn sign_in;
  const auto port = sign_in.port();
  // The last two are near misses: the right state with one digit too many, and the right state
  // without its first digit. A comparison of only the beginning or the end would let one of them
  // through.
  const auto forged = {
      get("/?id_token=forged"),                                 // no state
      get("/?id_token=forged&state=0000"),                      // wrong state
      get("/?id_token=forged&state=" + sign_in.state() + "0"),  // longer
      get("/?error=cancelled&state=" + sign_in.state().substr(1)),
  };
  for (const auto& request : forged) {
    EXPECT_TRUE(shows(exchange(port, request).value(), kCompletingHeading)) << request;
  }
  EXPECT_FALSE(sign_in.finished());
  // Four refused attempts have not used up the sign-in: the true state is still accepted, and its
  // token is the one returned.
  sign_in.callback("id_token=real");
  const auto result = sign_in.result();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value()["id_token"], "real");
}

TEST(SocialLogin, UnreadableFirstLinesAreDroppedWithoutAnAnswer) {
  SignIn sign_in;
  // The bytes FF and FE never occur in UTF-8. The expected reply is an empty string, not nothing:
  // the connection was accepted and then closed without an answer.
  EXPECT_EQ(exchange(sign_in.port(), "GET /?id_token=\xFF\xFE HTTP/1.1\r\n\r\n"), "");
  EXPECT_FALSE(sign_in.finished());
  sign_in.callback("id_token=ok");
  EXPECT_TRUE(sign_in.result().ok());
}

TEST(SocialLogin, ListensOnTheLoopbackAddressOnly) {
  SignIn sign_in;
  // 127.0.0.2 reaches this machine too, but nothing listens there.
  EXPECT_FALSE(exchange(sign_in.port(), get("/"), "127.0.0.2"));
  EXPECT_FALSE(sign_in.finished());
  sign_in.callback("error=cancelled");
  EXPECT_EQ(sign_in.result().error(), "cancelled");
}

TEST(SocialLogin, GivesUpWhenTheTimeLimitRunsOut) {
  // The 200 ms limit replaces the fixture's 60 seconds and stays far below the 30 seconds that
  // result() waits, so the command's own timeout is what gets reported.
  SignIn sign_in(nlohmann::json{{"provider", "apple"}}, 200ms);
  const auto result = sign_in.result();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "timed out waiting for sign-in");
  EXPECT_FALSE(exchange(sign_in.port(), get("/")));
}

// The browser in SignIn always succeeds, so this test fills in the options itself. The opener's
// message must come back unchanged as the error.
TEST(SocialLogin, ABrowserThatCannotBeOpenedRejects) {
  SocialLoginOptions options;
  options.service_origin = "http://127.0.0.1:8787";
  options.random_bytes = counting_bytes;
  options.open_browser = [](const std::string&) -> std::optional<std::string> {
    return "No such file or directory";
  };
  std::promise<http::Result<nlohmann::ordered_json>> answer;
  run_social_login({{"provider", "google"}}, options,
                   [&](http::Result<nlohmann::ordered_json> r) { answer.set_value(std::move(r)); });
  const auto result = answer.get_future().get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "No such file or directory");
}

}  // namespace
}  // namespace tuvo::commands::social

namespace tuvo::commands {
namespace {

// Runs the whole way from the registry to the answer, with the platform supplying the browser and
// the random bytes in place of hand-made options.
TEST(SocialLoginCommand, AnswersThroughTheBridgeWithThePlatformsBrowser) {
  const testing::TempDir dir;
  const testing::FakePlatform platform(dir.path());
  bridge::CommandRegistry registry;
  register_host_commands(registry, "http://127.0.0.1:8787", platform);

  std::promise<bridge::CommandOutcome> answer;
  registry.dispatch(
      "social_login", {{"provider", "apple"}},
      bridge::Completion([&answer](bridge::CommandOutcome o) { answer.set_value(std::move(o)); }));
  // The size is asserted first because front() on an empty list is undefined. It also shows that
  // the address was opened before dispatch returned.
  ASSERT_EQ(platform.opened().size(), 1U);
  const auto handoff = social::callback_parameters(platform.opened().front());
  // The state comes from the platform's random bytes: the fake's first draw.
  EXPECT_EQ(handoff.at("state"),
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  social::exchange_for_test(std::stoi(handoff.at("port")),
                            "GET /?id_token=t1&state=" + handoff.at("state") + " HTTP/1.1\r\n\r\n");
  const auto outcome = answer.get_future().get();
  // Checked before std::get, which throws when the outcome holds the other alternative.
  ASSERT_TRUE(std::holds_alternative<bridge::CommandValue>(outcome));
  EXPECT_EQ(std::get<bridge::CommandValue>(outcome).dump(), R"({"id_token":"t1","name":null})");

  // A promise takes only one value, so the second command gets its own.
  std::promise<bridge::CommandOutcome> refused;
  registry.dispatch("social_login", {{"provider", "github"}},
                    bridge::Completion(
                        [&refused](bridge::CommandOutcome o) { refused.set_value(std::move(o)); }));
  EXPECT_EQ(std::get<bridge::CommandError>(refused.get_future().get()).message,
            "unsupported provider");
}

}  // namespace
}  // namespace tuvo::commands
