#pragma once

#include <atomic>
#include <memory>

#include "cookies/cookie_store.hpp"
#include "http/reactor.hpp"
#include "http/transfer.hpp"

namespace tuvo::http {

// The process's HTTP client: one libcurl multi handle (so one connection
// pool), any number of requests in flight, all of it driven by one event
// loop through libcurl's socket interface. Redirects are followed here
// rather than inside libcurl so that every hop sends the jar's cookies and
// stores the ones it sets. After each complete response the jar file is
// rewritten before the handler runs.
class Transport {
 public:
  // With a loop of its own (a PollReactor on its own thread).
  // Throws std::runtime_error when libcurl cannot be set up.
  explicit Transport(std::shared_ptr<cookies::CookieStore> jar);
  // On `loop`, which must outlive the transport; destroy the transport on
  // the loop's thread (or while the loop is still running).
  Transport(std::shared_ptr<cookies::CookieStore> jar, Reactor& loop);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;
  Transport(Transport&&) = delete;
  Transport& operator=(Transport&&) = delete;

  // Starts `request` (at once when called on the loop's thread, else as soon
  // as the loop is free); `done` runs exactly once, on the loop's thread (or
  // at once on the caller's thread when the request is invalid).
  void submit(Request request, ResponseHandler done);

  // Starts `request` as a stream (see StreamHandlers): its head and the
  // pieces of its body reach `handlers` as they arrive, on the loop's thread,
  // and `done` runs once at its end as for submit(). Answers the handle
  // cancel() takes.
  TransferId stream(Request request, StreamHandlers handlers, ResponseHandler done);

  // Ends the transfer `id` if it is still in flight: nothing more reaches
  // its handlers, and its done handler runs with the failure "cancelled".
  // Any thread.
  void cancel(TransferId id);

  [[nodiscard]] cookies::CookieStore& jar() const;

 private:
  class Engine;
  void start(std::unique_ptr<Transfer> transfer);
  // Makes the engine on the loop's thread; rethrows what making it threw.
  void make_engine(std::shared_ptr<cookies::CookieStore> jar);

  std::atomic<TransferId> next_id_{1};
  std::unique_ptr<Reactor> own_loop_;
  Reactor* loop_;
  std::shared_ptr<Engine> engine_;
};

}  // namespace tuvo::http
