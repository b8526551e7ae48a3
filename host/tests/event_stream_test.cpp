// Streamed responses through the transport, and the event stream the host
// opens for the page: its head and pieces as they arrive, cancelling, and the
// page's messages about it (with the jar's session cookie, one stream at a
// time, an end reported once).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/completion.hpp"
#include "commands/api_request/api_request.hpp"
#include "commands/event_stream/event_stream.hpp"
#include "support/fetch.hpp"
#include "support/stream_feed.hpp"
#include "support/temp_dir.hpp"
#include "support/test_server.hpp"

namespace tuvo {
namespace {

using nlohmann::json;
using testing::FinishFeed;
using testing::Reply;
using testing::ServedRequest;
using testing::StreamFeed;
using testing::TestServer;

// An upper bound for each wait. The waits return as soon as their condition holds, so only a
// failing test takes this long.
constexpr auto kWait = std::chrono::seconds{30};

// What a streamed transfer told, guarded for the test thread to wait on.
struct StreamLog {
  std::mutex mutex;
  std::condition_variable changed;
  // One status for each head reported. A list rather than a single value, so that an extra head,
  // such as a redirect's, would show up.
  std::vector<long> heads;
  std::string content_type;
  std::string received;
  // Empty until the done handler has run; the Result inside then tells a response from a failed
  // transfer.
  std::optional<http::Result<http::Response>> end;

  // The handlers keep a bare pointer to this log, so it must outlive the transfer. Each change is
  // made under the lock and followed by a notify, without which a waiting test would sleep on.
  http::StreamHandlers handlers() {
    return {[this](long status, const http::Headers& headers) {
              const std::lock_guard lock(mutex);
              heads.push_back(status);
              if (const auto* type = http::find_header(headers, "content-type")) {
                content_type = type->value;
              }
              changed.notify_all();
            },
            [this](std::string_view piece) {
              const std::lock_guard lock(mutex);
              received.append(piece);
              changed.notify_all();
            }};
  }
  // Moves the outcome into the log, where its presence marks the end of the transfer.
  http::ResponseHandler done() {
    return [this](http::Result<http::Response> result) {
      const std::lock_guard lock(mutex);
      end.emplace(std::move(result));
      changed.notify_all();
    };
  }
  // Runs the predicate under the lock, so it may read the fields but must not lock the mutex
  // itself. It is tried before the first sleep, so a change that came earlier is not missed.
  // Answers false when the time runs out.
  template <class Predicate>
  bool wait(Predicate ready) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kWait, [&] { return ready(*this); });
  }
};

// The second piece is pushed only after the first has been seen, so a transport that held the body
// back until the end would hang here and fail on the wait.
TEST(TransportStream, HandsOnTheHeadAndEachPieceBeforeTheResponseEnds) {
  auto feed = std::make_shared<StreamFeed>();
  TestServer server([feed](const ServedRequest& r) {
    if (r.target == "/old") return Reply{302, {{"Location", "/events"}}, ""};
    return StreamFeed::reply(feed);
  });
  // Declared after the server and therefore destroyed before it, also when a failed ASSERT leaves
  // the test early.
  const FinishFeed finish(feed);
  testing::TransportFixture client;
  StreamLog log;
  client.transport().stream(testing::get(server.url("/old")), log.handlers(), log.done());

  ASSERT_TRUE(log.wait([](auto& l) { return !l.heads.empty(); }));
  feed->push("data: 1\n\n");
  ASSERT_TRUE(log.wait([](auto& l) { return l.received == "data: 1\n\n"; }));
  feed->push("data: 2\n\n");
  ASSERT_TRUE(log.wait([](auto& l) { return l.received == "data: 1\n\ndata: 2\n\n"; }));
  EXPECT_FALSE(log.end.has_value());

  feed->finish();
  ASSERT_TRUE(log.wait([](auto& l) { return l.end.has_value(); }));
  ASSERT_TRUE(log.end->ok()) << log.end->error();
  EXPECT_EQ(log.end->value().status, 200);
  // The pieces went to the stream handler, so the final response has no body of its own.
  EXPECT_EQ(log.end->value().body, "");
  EXPECT_EQ(log.heads, std::vector<long>{200});  // the redirect's head is not the response's
  EXPECT_EQ(log.content_type, "text/event-stream");
}

// A 401 is still a complete response, so ok() is true and the body is in the result. Nothing goes
// to the piece handler, which keeps an error text from being read as events.
TEST(TransportStream, AnErrorStatusComesWholeToTheDoneHandler) {
  TestServer server([](const ServedRequest&) { return Reply{401, {}, "signed out"}; });
  testing::TransportFixture client;
  StreamLog log;
  client.transport().stream(testing::get(server.url("/events")), log.handlers(), log.done());
  ASSERT_TRUE(log.wait([](auto& l) { return l.end.has_value(); }));
  ASSERT_TRUE(log.end->ok());
  EXPECT_EQ(log.end->value().status, 401);
  EXPECT_EQ(log.end->value().body, "signed out");
  EXPECT_EQ(log.received, "");
}

TEST(TransportStream, CancellingEndsItAtOnceAndClosesTheConnection) {
  auto feed = std::make_shared<StreamFeed>(/*ping=*/true);
  TestServer server([feed](const ServedRequest& r) {
    return r.target == "/events" ? StreamFeed::reply(feed) : Reply{200, {}, "ok"};
  });
  const FinishFeed finish(feed);
  testing::TransportFixture client;
  StreamLog log;
  const auto id =
      client.transport().stream(testing::get(server.url("/events")), log.handlers(), log.done());
  feed->push("data: a\n\n");
  // Searches for the text instead of comparing the whole, so other bytes from the feed do not
  // disturb the check.
  ASSERT_TRUE(log.wait([](auto& l) { return l.received.find("data: a") != std::string::npos; }));

  client.transport().cancel(id);
  // A cancelled stream still reaches its done handler, with "cancelled" as the error, so a caller
  // can clean up in one place.
  ASSERT_TRUE(log.wait([](auto& l) { return l.end.has_value(); }));
  ASSERT_FALSE(log.end->ok());
  EXPECT_EQ(log.end->error(), "cancelled");
  // Taken after the end was reported. The later piece is pushed once the client is gone, and the
  // fetch that follows leaves time for a stray one to arrive before the two texts are compared.
  const std::string at_cancel = log.received;
  ASSERT_TRUE(feed->wait_client_gone());
  feed->push("data: b\n\n");
  // The same client still works, and nothing more came from the stream.
  EXPECT_TRUE(client.fetch(testing::get(server.url("/other"))).ok());
  const std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.received, at_cancel);
  client.transport().cancel(id);  // a second cancel does nothing
}

// ---- the event stream command --------------------------------------------

// The page's side: every message posted, parsed.
struct Page {
  std::mutex mutex;
  std::condition_variable changed;
  // In order of arrival, which the tests rely on when they index the result of about().
  std::vector<json> messages;

  // Hands out a callback that holds this page's address, so the page has to outlive whoever posts
  // to it. The text must be valid JSON, because parse throws on anything else.
  commands::events::PagePost post() {
    return [this](std::string channel, std::string message) {
      EXPECT_EQ(channel, "event_stream");
      const std::lock_guard lock(mutex);
      messages.push_back(json::parse(message));
      changed.notify_all();
    };
  }
  // Waits for a message about `stream` of `type`; answers it (null if none came).
  json wait_for(const std::string& stream, const std::string& type) {
    std::unique_lock lock(mutex);
    json found;
    changed.wait_for(lock, kWait, [&] {
      for (const auto& m : messages) {
        if (m.value("stream", "") == stream && m.value("type", "") == type) {
          found = m;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  // A copy of the stream's messages, taken under the lock, so the caller can look at it while
  // others still arrive.
  std::vector<json> about(const std::string& stream) {
    const std::lock_guard lock(mutex);
    std::vector<json> out;
    for (const auto& m : messages) {
      if (m.value("stream", "") == stream) out.push_back(m);
    }
    return out;
  }
};

// A command's answer.
bridge::CommandOutcome answer_of(const std::function<void(const bridge::Completion&)>& invoke) {
  auto promise = std::make_shared<std::promise<bridge::CommandOutcome>>();
  auto future = promise->get_future();
  invoke(bridge::Completion(
      [promise](bridge::CommandOutcome outcome) { promise->set_value(std::move(outcome)); }));
  EXPECT_EQ(future.wait_for(kWait), std::future_status::ready);
  return future.get();
}

// The order of the members matters. They are destroyed from the last to the first: the streams go
// while the page they post to and the transport they use still exist, and the directory for the
// cookie file goes last.
class EventStreamCommand : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::shared_ptr<commands::api::LazyTransport> client =
      std::make_shared<commands::api::LazyTransport>(
          [this] { return commands::api::build_transport(dir.path() / "tuvo-cookies.json"); });
  Page page;
  std::unique_ptr<commands::events::EventStreams> streams =
      std::make_unique<commands::events::EventStreams>(client, page.post());

  // Gives the command's own answer. How the connection went is told separately, by the "open" or
  // "closed" message to the page.
  bridge::CommandOutcome open(const std::string& stream, const std::string& url) {
    return answer_of([&](const bridge::Completion& done) {
      streams->open({{"stream", stream}, {"url", url}}, done);
    });
  }
  bridge::CommandOutcome close(const std::string& stream) {
    return answer_of([&](const bridge::Completion& done) {
      streams->close({{"stream", stream}}, done);
    });
  }
};

TEST_F(EventStreamCommand, RelaysTheEventsWithTheJarsCookieAndReportsTheEnd) {
  auto feed = std::make_shared<StreamFeed>();
  TestServer server([feed](const ServedRequest& r) {
    if (r.target == "/login") return Reply{200, {{"Set-Cookie", "sid=s3cr3t; HttpOnly"}}, "{}"};
    return StreamFeed::reply(feed, "text/event-stream; charset=utf-8");
  });
  const FinishFeed finish(feed);
  // Logs in through the very transport the streams use, so the cookie is in its jar before the
  // stream is requested.
  ASSERT_TRUE(testing::fetch(client->get(), testing::get(server.url("/login"))).ok());

  EXPECT_EQ(open("s1", server.url("/api/events")),
            bridge::CommandOutcome(bridge::CommandValue{{"stream", "s1"}}));
  EXPECT_EQ(page.wait_for("s1", "open"),
            json({{"stream", "s1"}, {"type", "open"}, {"status", 200}}));
  feed->push(": connected\n\ndata: {\"scope\":\"tasks\",\"origin\":\"c2\"}\n\n");
  // One event cut in the middle of a word; the page must get it as a single message with the data
  // {"scope":"notes"}.
  feed->push("data: {\"scope\":\"no");
  feed->push("tes\"}\n\n");
  feed->finish();
  const json closed = page.wait_for("s1", "closed");
  EXPECT_EQ(closed, json({{"stream", "s1"}, {"type", "closed"}, {"status", 200}}));

  const auto said = page.about("s1");
  // The opening, two events and the end. The ": connected" comment gives no message, so said[1] is
  // already the first event.
  ASSERT_EQ(said.size(), 4U);
  EXPECT_EQ(said[1], json({{"stream", "s1"},
                           {"type", "message"},
                           {"event", "message"},
                           {"data", R"({"scope":"tasks","origin":"c2"})"},
                           {"id", ""}}));
  EXPECT_EQ(said[2]["data"], R"({"scope":"notes"})");

  // Request 0 was the login, so 1 is the stream. HttpOnly does not keep a cookie out of requests,
  // so it is sent here.
  const auto sent = server.requests().at(1);
  EXPECT_EQ(sent.target, "/api/events");
  EXPECT_EQ(sent.header("cookie"), "sid=s3cr3t");
  EXPECT_EQ(sent.header("accept"), "text/event-stream");
}

// Three ways to fail: a status that is not a success, a success of the wrong content type, and no
// connection at all. The first is told by its status alone; the other two carry an error text as
// well.
TEST_F(EventStreamCommand, AStreamThatCannotOpenIsReportedClosedOnce) {
  TestServer server([](const ServedRequest& r) {
    if (r.target == "/page") return Reply{200, {{"Content-Type", "text/html"}}, "<p>hi</p>"};
    return Reply{401, {{"Content-Type", "application/json"}}, R"({"error":{}})"};
  });
  open("refused", server.url("/api/events"));
  EXPECT_EQ(page.wait_for("refused", "closed"),
            json({{"stream", "refused"}, {"type", "closed"}, {"status", 401}}));

  open("html", server.url("/page"));
  EXPECT_EQ(page.wait_for("html", "closed"), json({{"stream", "html"},
                                                   {"type", "closed"},
                                                   {"status", 200},
                                                   {"error", "not an event stream"}}));

  // Nothing listens on port 1.
  open("down", "http://127.0.0.1:1/api/events");
  const json down = page.wait_for("down", "closed");
  // Status 0 stands for no response. The default of -1 keeps a missing field from passing as 0.
  // The error's wording is left open, so the next line only asks for some text.
  EXPECT_EQ(down.value("status", -1), 0);
  EXPECT_FALSE(down.value("error", "").empty());

  // One message for each stream also proves that no "open" was posted before the "closed".
  for (const auto* stream : {"refused", "html", "down"}) EXPECT_EQ(page.about(stream).size(), 1U);
}

// A stream the page ends itself, by closing it or by opening another, gets no "closed" message;
// that one is for ends the page did not ask for.
TEST_F(EventStreamCommand, OpeningAnotherOrClosingEndsTheStreamWithoutAWord) {
  auto first = std::make_shared<StreamFeed>(/*ping=*/true);
  auto second = std::make_shared<StreamFeed>(/*ping=*/true);
  TestServer server([first, second](const ServedRequest& r) {
    return StreamFeed::reply(r.target == "/first" ? first : second);
  });
  const FinishFeed finish_first(first);
  const FinishFeed finish_second(second);

  open("a", server.url("/first"));
  // Waits until the first stream is really running, so that opening the second has a live
  // connection to end.
  page.wait_for("a", "open");
  open("b", server.url("/second"));
  page.wait_for("b", "open");
  // The late event is pushed only after the old connection is gone, and the count below shows that
  // it did not reach the page.
  ASSERT_TRUE(first->wait_client_gone());
  first->push("data: late\n\n");

  ASSERT_EQ(close("b"), bridge::CommandOutcome(bridge::CommandValue()));
  ASSERT_TRUE(second->wait_client_gone());
  // Closing is repeatable: with no such stream left the answer is the same empty value, not an
  // error.
  EXPECT_EQ(close("b"), bridge::CommandOutcome(bridge::CommandValue()));  // already closed

  EXPECT_EQ(page.about("a").size(), 1U);  // its opening only
  EXPECT_EQ(page.about("b").size(), 1U);
}

// Bad arguments come back as the command's error, naming the argument and the command. A missing
// key has its own wording, while an empty string and a value of the wrong type share one.
TEST_F(EventStreamCommand, RefusesArgumentsItCannotUse) {
  const std::pair<json, const char*> cases[] = {
      {{{"url", "http://h/"}},
       "invalid args `stream` for command `event_stream_open`: command event_stream_open missing "
       "required key stream"},
      {{{"stream", ""}, {"url", "http://h/"}},
       "invalid args `stream` for command `event_stream_open`: expected a non-empty string"},
      {{{"stream", "s"}, {"url", 5}},
       "invalid args `url` for command `event_stream_open`: expected a non-empty string"},
  };
  for (const auto& [args, error] : cases) {
    const auto outcome =
        answer_of([&](const bridge::Completion& done) { streams->open(args, done); });
    EXPECT_EQ(outcome, bridge::CommandOutcome(bridge::CommandError{error})) << args.dump();
  }
  // An array has no keys to look up, so the message says that an object was expected, yet still
  // names `stream`, the first argument wanted.
  const auto outcome =
      answer_of([&](const bridge::Completion& done) { streams->close(json::array(), done); });
  EXPECT_EQ(outcome, bridge::CommandOutcome(bridge::CommandError{
                         "invalid args `stream` for command `event_stream_close`: expected an "
                         "object of arguments"}));
}

}  // namespace
}  // namespace tuvo
