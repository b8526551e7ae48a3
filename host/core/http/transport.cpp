/*
 * Runs any number of HTTP transfers on one background thread around a libcurl multi handle. A
 * request is checked on the caller's thread, queued under a mutex, and the loop is woken. The
 * transport thread then moves the transfer from queue_ to active_, sends it through launch again
 * for each redirect, and puts its handler and result in finished_. deliver empties that list once
 * per round. Just the queue and the stop flag need the mutex; the transfers in progress belong to
 * the transport thread.
 */
#include "http/transport.hpp"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tuvo::http {
namespace {

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// How long the loop sleeps at most when nothing happens; submit() and
// libcurl's own timers wake it earlier.
constexpr int kIdleWaitMs = 1000;

void init_curl_once() {
  // The function-local static makes this run once even with racing callers, and it keeps the code,
  // so a later Loop throws again after a failure.
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(code));
  }
}

// Separates the handler and its result from the Transfer, whose easy handle can then be reused
// before the handler runs.
struct Finished {
  ResponseHandler done;
  Result<Response> result;
};

}  // namespace

class Transport::Loop {
 public:
  explicit Loop(std::shared_ptr<cookies::CookieStore> jar) : jar_(std::move(jar)) {
    init_curl_once();
    multi_.reset(curl_multi_init());
    if (!multi_) throw std::runtime_error("libcurl: cannot create a multi handle");
    // Started last because run() uses multi_ at once; a throw above leaves no thread to join.
    thread_ = std::thread([this] { run(); });
  }

  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;
  Loop(Loop&&) = delete;
  Loop& operator=(Loop&&) = delete;

  // The join has to finish before the members are destroyed, since the thread uses them until it
  // returns. Transfers still waiting get their failure before that. A thread cannot join itself,
  // so this must not run inside a handler on the transport thread.
  ~Loop() {
    {
      const std::lock_guard lock(queue_mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_.get());
    thread_.join();
  }

  void submit(std::unique_ptr<Transfer> transfer) {
    {
      const std::lock_guard lock(queue_mutex_);
      if (!stopping_) {
        queue_.push_back(std::move(transfer));
        transfer = nullptr;
      }
    }
    // Still holding the transfer means it was not queued. Its handler runs after the lock is
    // released, so it may call submit again without deadlock.
    if (transfer) {
      transfer->done(Failure{"the HTTP client has stopped"});
      return;
    }
    // A wakeup sent while the loop is busy is not lost: it makes the next curl_multi_poll return
    // at once.
    curl_multi_wakeup(multi_.get());
  }

  cookies::CookieStore& jar() const { return *jar_; }

 private:
  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> incoming;
      bool stop = false;
      {
        const std::lock_guard lock(queue_mutex_);
        // Swapping takes the whole batch under a brief lock, so submitters do not wait while
        // transfers are started.
        incoming.swap(queue_);
        stop = stopping_;
      }
      if (stop) {
        for (auto& transfer : incoming) {
          finished_.push_back({std::move(transfer->done), Failure{"the HTTP client has stopped"}});
        }
        shut_down();
        return;
      }
      for (auto& transfer : incoming) start(std::move(transfer));

      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        // The message stops being valid once on_done removes the handle, so its fields are passed
        // by value.
        if (message->msg == CURLMSG_DONE) on_done(message->easy_handle, message->data.result);
      }
      deliver();
      // Unlike curl_multi_wait, this waits even when there are no sockets, so an idle loop does
      // not spin.
      curl_multi_poll(multi_.get(), nullptr, 0, kIdleWaitMs, nullptr);
    }
  }

  void start(std::unique_ptr<Transfer> transfer) {
    if (!spare_.empty()) {
      transfer->easy = std::move(spare_.back());
      spare_.pop_back();
    } else {
      transfer->easy.reset(curl_easy_init());
      if (!transfer->easy) {
        fail(std::move(transfer), "out of memory");
        return;
      }
    }
    launch(std::move(transfer));
  }

  // Configures the transfer's current hop and hands it to libcurl.
  void launch(std::unique_ptr<Transfer> transfer) {
    auto configured = transfer->configure(jar_->cookie_header(transfer->hop.url.for_cookies()));
    if (!configured.ok()) {
      fail(std::move(transfer), configured.error());
      return;
    }
    // The raw pointer is taken before the transfer moves into active_, where it serves as the key
    // that leads on_done back to the transfer.
    CURL* easy = transfer->easy.get();
    const CURLMcode added = curl_multi_add_handle(multi_.get(), easy);
    if (added != CURLM_OK) {
      fail(std::move(transfer), curl_multi_strerror(added));
      return;
    }
    active_.emplace(easy, std::move(transfer));
  }

  void on_done(CURL* easy, CURLcode code) {
    // The handle must leave the multi handle first, because a redirect configures it and adds it
    // again.
    curl_multi_remove_handle(multi_.get(), easy);
    auto found = active_.find(easy);
    if (found == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    active_.erase(found);

    if (code != CURLE_OK) {
      // The text is built before the call because the order of argument evaluation is unspecified,
      // and the transfer might already have been moved away.
      std::string message = transfer->describe(code);
      fail(std::move(transfer), std::move(message));
      return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Stored before the redirect is considered, so that cookies set by this hop are in the jar
    // when launch asks for the next hop's.
    jar_->store(transfer->hop.url.for_cookies(), transfer->head.values("set-cookie"));

    char* location = nullptr;
    // libcurl reports the target as an absolute URL even though it does not follow it. Without a
    // target, the 3xx goes to the caller as an ordinary response. The string belongs to the
    // handle, so follow receives a std::string copy that survives the reset in configure.
    if (is_redirect_status(status) &&
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
      follow(std::move(transfer), status, location);
      return;
    }
    Response response{status, transfer->head.headers(), std::move(transfer->body)};
    finished_.push_back({std::move(transfer->done), std::move(response)});
    any_complete_ = true;
    recycle(std::move(transfer));
  }

  void follow(std::unique_ptr<Transfer> transfer, long status, const std::string& location) {
    // The count starts at 0, so ten redirects are followed and the eleventh fails.
    if (transfer->redirects >= kMaxRedirects) {
      fail(std::move(transfer),
           "too many redirects: more than " + std::to_string(kMaxRedirects) + " followed");
      return;
    }
    auto target = parse_url(location);
    if (!target.ok()) {
      fail(std::move(transfer), "redirect to " + location + " refused: " + target.error());
      return;
    }
    transfer->hop = redirected_hop(transfer->hop, status, std::move(target.value()));
    ++transfer->redirects;
    launch(std::move(transfer));
  }

  void fail(std::unique_ptr<Transfer> transfer, std::string message) {
    finished_.push_back({std::move(transfer->done), Failure{std::move(message)}});
    recycle(std::move(transfer));
  }

  void recycle(std::unique_ptr<Transfer> transfer) {
    // The handle is null when curl_easy_init failed in start, and a null must not enter the pool.
    if (transfer->easy) spare_.push_back(std::move(transfer->easy));
  }

  // Saves the jar once for every response completed in this round, then
  // tells the waiting callers.
  void deliver() {
    if (any_complete_) jar_->save();
    any_complete_ = false;
    std::vector<Finished> ready;
    // Moves the batch out first, so finished_ is empty for the next round before any handler runs.
    ready.swap(finished_);
    for (auto& item : ready) {
      try {
        item.done(std::move(item.result));
      } catch (...) {
        // A handler's failure is its own; the loop serves everyone else.
      }
    }
  }

  void shut_down() {
    // Each handle is detached from the multi handle before active_.clear() destroys it. deliver
    // then reports these failures together with those run() queued for transfers that had not
    // started.
    for (auto& [easy, transfer] : active_) {
      curl_multi_remove_handle(multi_.get(), easy);
      finished_.push_back({std::move(transfer->done), Failure{"the HTTP client has stopped"}});
    }
    active_.clear();
    deliver();
    spare_.clear();
  }

  std::shared_ptr<cookies::CookieStore> jar_;
  MultiHandle multi_;

  std::mutex queue_mutex_;
  std::vector<std::unique_ptr<Transfer>> queue_;
  bool stopping_ = false;

  // Touched only by the transport thread.
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
  std::vector<EasyHandle> spare_;
  std::vector<Finished> finished_;
  bool any_complete_ = false;

  std::thread thread_;
};

Transport::Transport(std::shared_ptr<cookies::CookieStore> jar)
    : loop_(std::make_unique<Loop>(std::move(jar))) {}

Transport::~Transport() = default;

void Transport::submit(Request request, ResponseHandler done) {
  // Validation happens before the queue, so an invalid request costs no handle and its handler is
  // called from inside this function.
  auto hop = first_hop(std::move(request));
  if (!hop.ok()) {
    done(Failure{hop.error()});
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->hop = std::move(hop.value());
  transfer->done = std::move(done);
  loop_->submit(std::move(transfer));
}

cookies::CookieStore& Transport::jar() const { return loop_->jar(); }

}  // namespace tuvo::http
