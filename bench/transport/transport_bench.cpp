// Prints: the time per request of N sequential keep-alive requests through
// plain libcurl and through the api_request client (cookie jar, header
// filtering, UTF-8 check and jar file rewrite included), their ratio; then
// how long 1,000 requests in flight at once take to complete, and errors.
#include <curl/curl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include <glib.h>

#include "commands/api_request/api_request.hpp"
#include "http/transport.hpp"
#include "platform/glib/glib_reactor.hpp"
#include "support/temp_dir.hpp"
#include "support/test_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tuvo::testing::Reply;
using tuvo::testing::ServedRequest;

// Wall-clock and processor time (all threads of this process, the in-process
// server included) per request. On a loaded machine the processor time is the
// steadier figure: the wall clock also counts waiting for a core.
struct Cost {
  double wall_us = 0;
  double cpu_us = 0;
};

// Seconds and nanoseconds are both brought to microseconds: 2 s and 500,000 ns give 2,000,500.
double process_cpu_us() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Reads both clocks when constructed, and per() divides what has passed since by the number of
// requests. Construct it right before the work and call per() right after, with a count above
// zero.
class Meter {
 public:
  Meter() : wall_(Clock::now()), cpu_(process_cpu_us()) {}
  [[nodiscard]] Cost per(int count) const {
    return Cost{std::chrono::duration<double, std::micro>(Clock::now() - wall_).count() / count,
                (process_cpu_us() - cpu_) / count};
  }

 private:
  Clock::time_point wall_;
  double cpu_;
};

// libcurl takes any return value other than the full byte count as a write error and aborts the
// transfer, so the discarded bytes are reported as consumed.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The caller owns the handle and must clean it up. Without the write callback, libcurl would print
// each body to stdout, among the results.
CURL* plain_handle(const std::string& url) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, br");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  return easy;
}

// Performing every request on the same handle lets libcurl keep the connection open between them.
// A failed request is reported but still counts in the average.
Cost plain_curl(CURL* easy, int count) {
  const Meter meter;
  for (int i = 0; i < count; ++i) {
    if (curl_easy_perform(easy) != CURLE_OK) std::fprintf(stderr, "plain curl request failed\n");
  }
  return meter.per(count);
}

// Submits one request and blocks until its callback has delivered the answer. This only works with
// a transport that runs on another thread: with one on the caller's own loop, the wait would stop
// that loop and the answer would never come.
tuvo::http::Result<tuvo::http::Response> run(tuvo::http::Transport& transport,
                                             const std::string& url) {
  std::promise<tuvo::http::Result<tuvo::http::Response>> answer;
  auto future = answer.get_future();
  transport.submit(
      tuvo::http::Request{"GET", url, {{"x-client-id", "bench"}}, {}},
      [&answer](tuvo::http::Result<tuvo::http::Response> r) { answer.set_value(std::move(r)); });
  return future.get();
}

// Sequential, since run() returns only when the answer is there. Failed requests skip the JSON
// step but stay in the divisor.
Cost through_client(tuvo::http::Transport& transport, const std::string& url, int count) {
  const Meter meter;
  for (int i = 0; i < count; ++i) {
    auto result = run(transport, url);
    if (!result.ok()) {
      std::fprintf(stderr, "client request failed: %s\n", result.error().c_str());
      continue;
    }
    // What the command adds before the page sees it.
    (void)tuvo::commands::api::api_result_json(result.value()).dump();
  }
  return meter.per(count);
}

// As in the desktop host: the transport on the caller's own GLib main loop,
// each request started from the previous one's answer, on that loop.
Cost on_callers_loop(tuvo::http::Transport& transport, GMainLoop* loop, const std::string& url,
                     int count) {
  // Lives on the stack while its callbacks hold a pointer to it. That holds because the loop quits
  // only from next(), once the last answer has arrived.
  struct Run {
    tuvo::http::Transport* transport;
    GMainLoop* loop;
    const std::string* url;
    int left;
    int failures = 0;
    void next() {
      // With count 2, next() runs three times: two calls submit a request and the third, made by
      // the second answer, finds 0 left and quits the loop.
      if (left-- == 0) {
        g_main_loop_quit(loop);
        return;
      }
      transport->submit(tuvo::http::Request{"GET", *url, {{"x-client-id", "bench"}}, {}},
                        [this](tuvo::http::Result<tuvo::http::Response> r) {
                          if (!r.ok())
                            ++failures;
                          else
                            (void)tuvo::commands::api::api_result_json(r.value()).dump();
                          next();
                        });
    }
  };
  Run run{&transport, loop, &url, count};
  const Meter meter;
  // The first request is submitted before the loop runs. The count must be at least 1: with 0, the
  // quit would come before g_main_loop_run and the loop would not stop.
  run.next();
  g_main_loop_run(loop);
  const Cost per_request = meter.per(count);
  if (run.failures) std::fprintf(stderr, "%d requests failed on the caller's loop\n", run.failures);
  return per_request;
}

// Submits everything before it waits for anything, so the time runs from the first submit until
// the last answer is collected. Waiting in submission order doesn't distort it, as the total ends
// with the slowest request either way.
void concurrent(tuvo::http::Transport& transport, const std::string& url, int count) {
  std::vector<std::future<tuvo::http::Result<tuvo::http::Response>>> answers;
  answers.reserve(count);
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    // Shared with the callback, so the promise outlives this loop pass and exists until its answer
    // is stored.
    auto promise = std::make_shared<std::promise<tuvo::http::Result<tuvo::http::Response>>>();
    answers.push_back(promise->get_future());
    transport.submit(tuvo::http::Request{"GET", url, {}, {}},
                     [promise](tuvo::http::Result<tuvo::http::Response> r) {
                       promise->set_value(std::move(r));
                     });
  }
  int errors = 0;
  std::string first_error;
  for (auto& answer : answers) {
    auto result = answer.get();
    if (!result.ok() || result.value().status != 200) {
      // Counts transport failures and statuses other than 200, but keeps only the first one's
      // text; a wrong status is recorded as the word "status".
      if (errors++ == 0) first_error = result.ok() ? "status" : result.error();
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("concurrent: %d requests in flight at once, all done in %.1f ms, %d errors%s%s\n",
              count, ms, errors, errors ? ": " : "", first_error.c_str());
}

// Takes its own copy, so the caller's order is kept. For the nine rounds it returns index 4 of the
// sorted values. The vector must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int in_flight = argc > 2 ? std::atoi(argv[2]) : 1000;
  // Comes before the server and the transports are created, because global initialisation should
  // happen before other threads use libcurl.
  curl_global_init(CURL_GLOBAL_DEFAULT);

  const std::string body = R"({"tasks":[{"id":"t1","title":"Write the report"}]})";
  // Replies to the login path with a session cookie and to every other path with the same small
  // JSON body. The handler refers to body, which is declared first and so outlives the server.
  tuvo::testing::TestServer server([&body](const ServedRequest& r) {
    if (r.target == "/api/auth/login") {
      return Reply{
          200, {{"Set-Cookie", "sid=bench-session; Path=/; HttpOnly; Max-Age=86400"}}, "{}"};
    }
    return Reply{200, {{"Content-Type", "application/json"}, {"X-Request-Id", "r"}}, body};
  });
  const std::string url = server.url("/api/tasks");

  CURL* plain = plain_handle(url);
  const tuvo::testing::TempDir dir;
  tuvo::http::Transport transport(
      tuvo::cookies::CookieStore::open(dir.path() / "tuvo-cookies.json"));
  (void)run(transport,
            server.url("/api/auth/login"));  // a signed-in session: one cookie to send and save
  // The host's arrangement: the client on the window's main loop.
  GMainLoop* main_loop = g_main_loop_new(nullptr, FALSE);
  tuvo::glib::GlibReactor reactor;
  // Has its own jar file, so the two clients do not rewrite each other's cookies.
  tuvo::http::Transport on_loop(
      tuvo::cookies::CookieStore::open(dir.path() / "tuvo-cookies-loop.json"), reactor);
  on_loop.submit(
      tuvo::http::Request{"GET", server.url("/api/auth/login"), {}, {}},
      [main_loop](tuvo::http::Result<tuvo::http::Response>) { g_main_loop_quit(main_loop); });
  // Runs until the login answer quits the loop, so the login is finished before the measurements
  // begin. The same loop is run again for every round.
  g_main_loop_run(main_loop);

  // Warm-up, then short rounds taking turns, so that the three see the same
  // machine: on a shared machine the load changes from one second to the next.
  (void)plain_curl(plain, 50);
  (void)through_client(transport, url, 50);
  (void)on_callers_loop(on_loop, main_loop, url, 50);
  constexpr int kRounds = 9;
  // 2,000 requests make 222 per round, 1,998 in all for each of the three. The max keeps a small
  // count from giving empty rounds, which would divide by zero and leave the loop running.
  const int per_round = std::max(1, count / kRounds);
  std::vector<double> plain_wall, plain_cpu, loop_wall, loop_cpu, own_wall, own_cpu;
  std::vector<double> loop_ratio, loop_cpu_ratio, own_ratio;
  // Read after the warm-up, when the connections are already open, so the difference stays at 0 as
  // long as they are reused.
  const int connections_before = server.connections();
  for (int round = 0; round < kRounds; ++round) {
    const Cost a = plain_curl(plain, per_round);
    const Cost b = on_callers_loop(on_loop, main_loop, url, per_round);
    const Cost c = through_client(transport, url, per_round);
    plain_wall.push_back(a.wall_us);
    plain_cpu.push_back(a.cpu_us);
    loop_wall.push_back(b.wall_us);
    loop_cpu.push_back(b.cpu_us);
    own_wall.push_back(c.wall_us);
    own_cpu.push_back(c.cpu_us);
    // Each ratio compares runs from the same round, next to each other in time, so a slow spell
    // affects both sides. The median is then taken over these ratios and not computed from the two
    // medians.
    loop_ratio.push_back(b.wall_us / a.wall_us);
    loop_cpu_ratio.push_back(b.cpu_us / a.cpu_us);
    own_ratio.push_back(c.wall_us / a.wall_us);
  }
  // Read before concurrent() runs, which may open many more connections.
  const int client_connections = server.connections() - connections_before;
  curl_easy_cleanup(plain);

  std::printf(
      "sequential keep-alive GET on loopback, %d rounds of %d requests each (server "
      "in-process), medians:\n",
      kRounds, per_round);
  std::printf("                                   wall us/request   cpu us/request\n");
  std::printf("  plain libcurl (easy)             %15.1f  %15.1f\n", median(plain_wall),
              median(plain_cpu));
  std::printf("  client, on the caller's loop     %15.1f  %15.1f   (as in the host)\n",
              median(loop_wall), median(loop_cpu));
  std::printf("  client, on a thread of its own   %15.1f  %15.1f\n", median(own_wall),
              median(own_cpu));
  std::printf("  ratio, caller's loop / plain     %15.2f  %15.2f   (goal: within 1.20)\n",
              median(loop_ratio), median(loop_cpu_ratio));
  std::printf("  ratio, own thread / plain        %15.2f\n", median(own_ratio));
  std::printf("  connections the clients opened for their requests: %d\n", client_connections);
  // Comes last, so its burst of requests cannot disturb the sequential rounds.
  concurrent(transport, url, in_flight);
  g_main_loop_unref(main_loop);
  return 0;
}
