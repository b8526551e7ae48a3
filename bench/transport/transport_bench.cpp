// Prints: the time per request of N sequential keep-alive requests through
// plain libcurl and through the api_request client (cookie jar, header
// filtering, UTF-8 check and jar file rewrite included), their ratio; then
// how long 1,000 requests in flight at once take to complete, and errors.
#include <curl/curl.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "commands/api_request/api_request.hpp"
#include "http/transport.hpp"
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

double process_cpu_us() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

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

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

Cost plain_curl(const std::string& url, int count) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, br");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  for (int i = 0; i < 50; ++i) curl_easy_perform(easy);  // warm-up
  const Meter meter;
  for (int i = 0; i < count; ++i) {
    if (curl_easy_perform(easy) != CURLE_OK) std::fprintf(stderr, "plain curl request failed\n");
  }
  const Cost per_request = meter.per(count);
  curl_easy_cleanup(easy);
  return per_request;
}

tuvo::http::Result<tuvo::http::Response> run(tuvo::http::Transport& transport,
                                             const std::string& url) {
  std::promise<tuvo::http::Result<tuvo::http::Response>> answer;
  auto future = answer.get_future();
  transport.submit(
      tuvo::http::Request{"GET", url, {{"x-client-id", "bench"}}, {}},
      [&answer](tuvo::http::Result<tuvo::http::Response> r) { answer.set_value(std::move(r)); });
  return future.get();
}

Cost through_client(tuvo::http::Transport& transport, const std::string& url, int count) {
  for (int i = 0; i < 50; ++i) (void)run(transport, url);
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

void concurrent(tuvo::http::Transport& transport, const std::string& url, int count) {
  std::vector<std::future<tuvo::http::Result<tuvo::http::Response>>> answers;
  answers.reserve(count);
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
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
      if (errors++ == 0) first_error = result.ok() ? "status" : result.error();
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("concurrent: %d requests in flight at once, all done in %.1f ms, %d errors%s%s\n",
              count, ms, errors, errors ? ": " : "", first_error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int in_flight = argc > 2 ? std::atoi(argv[2]) : 1000;
  curl_global_init(CURL_GLOBAL_DEFAULT);

  const std::string body = R"({"tasks":[{"id":"t1","title":"Write the report"}]})";
  tuvo::testing::TestServer server([&body](const ServedRequest& r) {
    if (r.target == "/api/auth/login") {
      return Reply{
          200, {{"Set-Cookie", "sid=bench-session; Path=/; HttpOnly; Max-Age=86400"}}, "{}"};
    }
    return Reply{200, {{"Content-Type", "application/json"}, {"X-Request-Id", "r"}}, body};
  });
  const std::string url = server.url("/api/tasks");

  const Cost plain = plain_curl(url, count);

  const tuvo::testing::TempDir dir;
  tuvo::http::Transport transport(
      tuvo::cookies::CookieStore::open(dir.path() / "tuvo-cookies.json"));
  (void)run(transport,
            server.url("/api/auth/login"));  // a signed-in session: one cookie to send and save
  const int connections_before = server.connections();
  const Cost ours = through_client(transport, url, count);
  const int client_connections = server.connections() - connections_before;

  std::printf("sequential keep-alive GET on loopback, %d requests each (server in-process):\n",
              count);
  std::printf("                          wall us/request   cpu us/request\n");
  std::printf("  plain libcurl (easy)    %15.1f  %15.1f\n", plain.wall_us, plain.cpu_us);
  std::printf("  api_request client      %15.1f  %15.1f\n", ours.wall_us, ours.cpu_us);
  std::printf("  ratio client / plain    %15.2f  %15.2f\n", ours.wall_us / plain.wall_us,
              ours.cpu_us / plain.cpu_us);
  std::printf("  added per request       %15.1f  %15.1f\n", ours.wall_us - plain.wall_us,
              ours.cpu_us - plain.cpu_us);
  std::printf("  connections the client opened for its %d requests: %d\n", count,
              client_connections);
  concurrent(transport, url, in_flight);
  return 0;
}
