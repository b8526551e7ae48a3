// The transport on a GLib main loop, as the desktop host runs it: requests
// started on the loop's thread are sent and answered there, redirects and
// cookies included, many at once; one started from another thread is handed
// to the loop; a connection that fails ends its request with the failure.
#include <gtest/gtest.h>

#include <glib.h>

#include <optional>
#include <thread>
#include <vector>

#include "http/transport.hpp"
#include "platform/glib/glib_reactor.hpp"
#include "support/strings.hpp"
#include "support/temp_dir.hpp"
#include "support/test_server.hpp"

namespace tuvo::http {
namespace {

using testing::Reply;
using testing::ServedRequest;
using testing::TestServer;

struct LoopRun {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  LoopRun() = default;
  LoopRun(const LoopRun&) = delete;
  LoopRun& operator=(const LoopRun&) = delete;
  LoopRun(LoopRun&&) = delete;
  LoopRun& operator=(LoopRun&&) = delete;
  ~LoopRun() { g_main_loop_unref(loop); }

  // Runs the loop until `quit` is called, or fails the test after a minute.
  void run() {
    const guint watchdog = g_timeout_add_seconds(
        60,
        [](gpointer data) {
          ADD_FAILURE() << "the loop never finished";
          g_main_loop_quit(static_cast<GMainLoop*>(data));
          return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    g_source_remove(watchdog);
  }
  void quit() const { g_main_loop_quit(loop); }
};

TEST(TransportOnGlibLoop, AnswersOnTheLoopThreadWithRedirectsCookiesAndManyInFlight) {
  TestServer server([](const ServedRequest& r) {
    if (r.target == "/login") {
      return Reply{302, {{"Location", "/home"}, {"Set-Cookie", "sid=1; Max-Age=60"}}, ""};
    }
    return Reply{200, {}, r.header("cookie").value_or("none")};
  });
  const testing::TempDir dir;
  glib::GlibReactor reactor;
  LoopRun loop;
  Transport transport(cookies::CookieStore::open(dir.path() / "jar"), reactor);
  const auto loop_thread = std::this_thread::get_id();

  std::vector<std::string> bodies;
  int answered_elsewhere = 0;
  constexpr int kMany = 20;
  transport.submit(Request{"GET", server.url("/login"), {}, {}}, [&](Result<Response> first) {
    ASSERT_TRUE(first.ok()) << first.error();
    bodies.push_back(first.value().body);
    for (int i = 0; i < kMany; ++i) {
      transport.submit(Request{"GET", server.url("/n"), {}, {}}, [&](Result<Response> r) {
        if (std::this_thread::get_id() != loop_thread) ++answered_elsewhere;
        bodies.push_back(r.ok() ? r.value().body : r.error());
        if (bodies.size() == kMany + 1) loop.quit();
      });
    }
  });
  loop.run();
  EXPECT_EQ(answered_elsewhere, 0);
  ASSERT_EQ(bodies.size(), kMany + 1U);
  for (const auto& body : bodies) EXPECT_EQ(body, "sid=1");
}

TEST(TransportOnGlibLoop, TakesRequestsFromOtherThreadsAndReportsFailures) {
  const testing::TempDir dir;
  glib::GlibReactor reactor;
  LoopRun loop;
  Transport transport(cookies::CookieStore::open(dir.path() / "jar"), reactor);
  std::optional<Result<Response>> seen;
  bool on_loop = false;
  std::thread other([&] {
    // Nothing listens on port 1 of the loopback address.
    transport.submit(Request{"GET", "http://127.0.0.1:1/", {}, {}}, [&](Result<Response> r) {
      on_loop = reactor.on_loop_thread();
      seen = std::move(r);
      loop.quit();
    });
  });
  loop.run();
  other.join();
  ASSERT_TRUE(seen);
  EXPECT_FALSE(seen->ok());
  EXPECT_TRUE(on_loop);
}

}  // namespace
}  // namespace tuvo::http
