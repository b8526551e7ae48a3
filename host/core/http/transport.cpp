/*
 * Runs HTTP transfers on one libcurl multi handle, driven by a Reactor. submit() and stream() turn
 * a request into a Transfer and pass it to the engine on the loop's thread, where launch() gives
 * it to libcurl. Libcurl's socket and timer callbacks only arm the loop; the loop's events come
 * back through act(), which sorts finished transfers into redirects, failures and responses. The
 * engine queues outcomes and streamed data and runs handlers from deliver() alone, after libcurl
 * has returned, so handlers may call back into the transport.
 */
#include "http/transport.hpp"

#include <curl/curl.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "http/poll_reactor.hpp"

namespace tuvo::http {
namespace {

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// The static runs the global setup once, even with several engines on different threads. A failing
// code is kept, so later calls throw too.
void init_curl_once() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(code));
  }
}

struct Finished {
  ResponseHandler done;
  Result<Response> result;
};

// What a streamed transfer received, waiting to be handed on once libcurl
// has returned (so a handler may cancel transfers or start new ones).
struct StreamNotice {
  // Shared with the transfer, so the handlers and the cancelled flag outlive it while a notice
  // waits.
  std::shared_ptr<StreamState> stream;
  // Set for a head; empty means that the notice carries a body piece.
  std::optional<Headers> head;
  std::string piece;
};

int curl_events(int what) {
  switch (what) {
    case CURL_POLL_IN:
      return Reactor::kReadable;
    case CURL_POLL_OUT:
      return Reactor::kWritable;
    case CURL_POLL_INOUT:
      return Reactor::kReadable | Reactor::kWritable;
    default:
      // CURL_POLL_NONE ends here and waits for nothing; on_socket() has already dealt with
      // CURL_POLL_REMOVE.
      return 0;
  }
}

int select_mask(int events) {
  int mask = 0;
  if ((events & Reactor::kReadable) != 0) mask |= CURL_CSELECT_IN;
  if ((events & Reactor::kWritable) != 0) mask |= CURL_CSELECT_OUT;
  // A failed socket is reported to libcurl, which then ends the transfer with its own error code.
  // Readable and failed together give CURL_CSELECT_IN | CURL_CSELECT_ERR.
  if ((events & Reactor::kFailed) != 0) mask |= CURL_CSELECT_ERR;
  return mask;
}

constexpr const char* kStopped = "the HTTP client has stopped";
constexpr const char* kCancelled = "cancelled";

}  // namespace

// The multi handle and every transfer in flight. Lives on the loop's thread:
// every member is touched there only, from the loop's callbacks.
class Transport::Engine {
 public:
  Engine(std::shared_ptr<cookies::CookieStore> jar, Reactor& loop)
      : jar_(std::move(jar)), loop_(loop) {
    init_curl_once();
    multi_.reset(curl_multi_init());
    if (!multi_) throw std::runtime_error("libcurl: cannot create a multi handle");
    curl_multi_setopt(multi_.get(), CURLMOPT_SOCKETFUNCTION, on_socket);
    // Libcurl keeps this plain pointer, so the engine must stay at one address; hence the deleted
    // copies and moves below.
    curl_multi_setopt(multi_.get(), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_.get(), CURLMOPT_TIMERFUNCTION, on_timer);
    curl_multi_setopt(multi_.get(), CURLMOPT_TIMERDATA, this);
  }

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  Engine(Engine&&) = delete;
  Engine& operator=(Engine&&) = delete;

  // On the loop's thread: every transfer still in flight fails.
  ~Engine() {
    for (auto& [easy, transfer] : active_) {
      // Libcurl wants each easy handle taken off the multi handle before either of them is cleaned
      // up.
      curl_multi_remove_handle(multi_.get(), easy);
      if (transfer->stream) transfer->stream->cancelled = true;
      finished_.push_back({std::move(transfer->done), Failure{kStopped}});
    }
    active_.clear();
    ids_.clear();
    notices_.clear();
    deliver();
    spare_.clear();
    multi_.reset();  // its last socket and timer callbacks still find the engine
    // Comes after the multi handle is gone, because its cleanup may arm the timer again with a
    // closure that points to this engine.
    loop_.stop_timer();
  }

  void start(std::unique_ptr<Transfer> transfer) {
    // Spare handles have already left the multi handle, so they can be configured afresh.
    if (!spare_.empty()) {
      transfer->easy = std::move(spare_.back());
      spare_.pop_back();
    } else {
      transfer->easy.reset(curl_easy_init());
      if (!transfer->easy) {
        fail(std::move(transfer), "out of memory");
        deliver();
        return;
      }
    }
    launch(std::move(transfer));
    // Needed even though the transfer has only begun: launch() may have queued a failure.
    deliver();
  }

  cookies::CookieStore& jar() const { return *jar_; }

  void cancel(TransferId id) {
    const auto found = ids_.find(id);
    // A transfer that has ended, or was never launched, has no entry, so cancelling it does
    // nothing and its done handler cannot run twice.
    if (found == ids_.end()) return;
    CURL* easy = found->second;
    ids_.erase(found);
    auto active = active_.find(easy);
    if (active == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(active->second);
    active_.erase(active);
    curl_multi_remove_handle(multi_.get(), easy);
    // Makes tell() drop the pieces already queued for this stream.
    if (transfer->stream) transfer->stream->cancelled = true;
    fail(std::move(transfer), kCancelled);
    deliver();
  }

 private:
  static int on_socket(CURL* /*easy*/, curl_socket_t fd, int what, void* self, void* /*data*/) {
    auto* engine = static_cast<Engine*>(self);
    if (what == CURL_POLL_REMOVE) {
      engine->loop_.unwatch(fd);
    } else {
      engine->loop_.watch(fd, curl_events(what),
                          [engine](int ready, int events) { engine->on_ready(ready, events); });
    }
    return 0;
  }

  static int on_timer(CURLM* /*multi*/, long timeout_ms, void* self) {
    auto* engine = static_cast<Engine*>(self);
    if (timeout_ms < 0) {
      engine->loop_.stop_timer();
    } else {
      // A timeout of 0 goes through the loop as well, since calling curl_multi_socket_action from
      // inside this callback would re-enter libcurl.
      engine->loop_.start_timer(timeout_ms, [engine] { engine->act(CURL_SOCKET_TIMEOUT, 0); });
    }
    return 0;
  }

  void on_ready(int fd, int events) { act(fd, select_mask(events)); }

  // One round of work: lets libcurl act on a socket or the timer, settles the transfers that
  // ended, gathers what the others received, then runs handlers.
  void act(curl_socket_t fd, int mask) {
    int running = 0;
    curl_multi_socket_action(multi_.get(), fd, mask, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      // The message does not survive curl_multi_remove_handle, which on_done() calls first, so the
      // handle and the code are passed by value.
      if (message->msg == CURLMSG_DONE) on_done(message->easy_handle, message->data.result);
    }
    for (auto& [easy, transfer] : active_) {
      if (transfer->stream) collect(*transfer);
    }
    deliver();
  }

  // Moves what a streamed transfer received since the last round into the
  // notices, in order: its head once, then its body's pieces.
  void collect(Transfer& transfer) {
    auto& stream = transfer.stream;
    if (stream->head_ready && !stream->head_told) {
      stream->head_told = true;
      notices_.push_back({stream, transfer.head.headers(), {}});
    }
    if (!stream->pieces.empty()) {
      notices_.push_back({stream, std::nullopt, std::move(stream->pieces)});
      // A moved-from string has unspecified contents; clearing it keeps old bytes out of the next
      // round.
      stream->pieces.clear();
    }
  }

  // Configures the transfer's current hop and hands it to libcurl, which
  // starts it from its timer.
  void launch(std::unique_ptr<Transfer> transfer) {
    // The cookie header is made anew for each hop, so cookies set by a redirect response can go
    // out with the next request.
    auto configured = transfer->configure(jar_->cookie_header(transfer->hop.url.for_cookies()));
    if (!configured.ok()) {
      fail(std::move(transfer), configured.error());
      return;
    }
    CURL* easy = transfer->easy.get();
    // Read before the transfer is moved into the map on the next line.
    const TransferId id = transfer->id;
    active_.emplace(easy, std::move(transfer));
    // An id of 0 marks a transfer without a cancel handle.
    if (id != 0) ids_[id] = easy;
    const CURLMcode added = curl_multi_add_handle(multi_.get(), easy);
    if (added != CURLM_OK) {
      // Libcurl did not take the handle, so both map entries are undone before the failure is
      // queued.
      auto found = active_.find(easy);
      std::unique_ptr<Transfer> back = std::move(found->second);
      active_.erase(found);
      ids_.erase(id);
      fail(std::move(back), curl_multi_strerror(added));
    }
  }

  // Settles one ended hop. The handle leaves the multi handle first, because the transfer is then
  // either launched again or stripped for reuse; its response info stays readable until then.
  void on_done(CURL* easy, CURLcode code) {
    curl_multi_remove_handle(multi_.get(), easy);
    auto found = active_.find(easy);
    if (found == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    active_.erase(found);
    ids_.erase(transfer->id);
    // Takes the last pieces before the outcome is queued, so the stream sees its whole body before
    // its done handler runs.
    if (transfer->stream) collect(*transfer);

    if (code != CURLE_OK) {
      // Built before the call: argument evaluation order is unspecified, so describe() could
      // otherwise meet a transfer already moved away.
      std::string message = transfer->describe(code);
      fail(std::move(transfer), std::move(message));
      return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    jar_->store(transfer->hop.url.for_cookies(), transfer->head.values("set-cookie"));

    char* location = nullptr;
    // CURLINFO_REDIRECT_URL is the absolute target, or null without a Location header; a redirect
    // status without a target is answered as an ordinary response.
    if (is_redirect_status(status) &&
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
      // The address belongs to the easy handle; converting it to a string copies it before the
      // handle is configured again.
      follow(std::move(transfer), status, location);
      return;
    }
    Response response{status, transfer->head.headers(), std::move(transfer->body)};
    finished_.push_back({std::move(transfer->done), std::move(response)});
    // Only final responses ask for a save. Cookies from a redirect hop are in the jar at once but
    // reach the file with the next completed response.
    any_complete_ = true;
    recycle(std::move(transfer));
  }

  void follow(std::unique_ptr<Transfer> transfer, long status, const std::string& location) {
    // The redirect numbered kMaxRedirects is still followed; the one after it fails.
    if (transfer->redirects >= kMaxRedirects) {
      fail(std::move(transfer),
           "too many redirects: more than " + std::to_string(kMaxRedirects) + " followed");
      return;
    }
    // parse_url() accepts only http and https, so a redirect cannot lead to another scheme.
    auto target = parse_url(location);
    if (!target.ok()) {
      fail(std::move(transfer), "redirect to " + location + " refused: " + target.error());
      return;
    }
    transfer->hop = redirected_hop(transfer->hop, status, std::move(target.value()));
    ++transfer->redirects;
    // Keeps collect() from announcing the previous hop's head as the new one.
    if (transfer->stream) transfer->stream->head_ready = false;
    // The same transfer goes round again under the same id, so a stream can still be cancelled
    // after a redirect.
    launch(std::move(transfer));
  }

  // Only queues the failure; whoever starts the chain of calls must end it with deliver().
  void fail(std::unique_ptr<Transfer> transfer, std::string message) {
    finished_.push_back({std::move(transfer->done), Failure{std::move(message)}});
    recycle(std::move(transfer));
  }

  void recycle(std::unique_ptr<Transfer> transfer) {
    // The handle is missing when curl_easy_init() failed. The rest of the transfer is destroyed
    // here.
    if (transfer->easy) spare_.push_back(std::move(transfer->easy));
  }

  // Hands streamed pieces on, saves the jar once for every response
  // completed in this round, then tells the waiting callers. A handler may
  // cancel or start transfers; what that adds is handed on by the same call.
  void deliver() {
    // A handler that starts or cancels a transfer gets here again; returning leaves the new
    // entries to the loop already running below.
    if (delivering_) return;
    delivering_ = true;
    while (!notices_.empty() || !finished_.empty()) {
      std::vector<StreamNotice> notices;
      // Handlers may add to the queue, which would invalidate iterators, so each pass works on a
      // batch of its own.
      notices.swap(notices_);
      for (auto& notice : notices) tell(notice);
      if (finished_.empty()) continue;
      // Three responses completed in one round cost one save, made before any of their handlers
      // runs.
      if (any_complete_) jar_->save();
      any_complete_ = false;
      std::vector<Finished> ready;
      ready.swap(finished_);
      for (auto& item : ready) {
        try {
          item.done(std::move(item.result));
        } catch (...) {
          // A handler's failure is its own; the loop serves everyone else.
        }
      }
    }
    delivering_ = false;
  }

  static void tell(StreamNotice& notice) {
    const auto& stream = *notice.stream;
    // Checked for each notice, so a stream cancelled from its own head handler gets none of the
    // pieces queued behind it.
    if (stream.cancelled) return;
    try {
      if (notice.head) {
        if (stream.handlers.on_head) stream.handlers.on_head(stream.status, *notice.head);
      } else if (stream.handlers.on_piece) {
        stream.handlers.on_piece(notice.piece);
      }
    } catch (...) {
      // As for done handlers.
    }
  }

  std::shared_ptr<cookies::CookieStore> jar_;
  Reactor& loop_;
  MultiHandle multi_;
  // Keyed by the easy handle because that is what libcurl reports; the transfer owns the handle
  // used as its key.
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
  // Transfers that can be cancelled, by handle.
  std::unordered_map<TransferId, CURL*> ids_;
  std::vector<EasyHandle> spare_;
  std::vector<StreamNotice> notices_;
  std::vector<Finished> finished_;
  bool any_complete_ = false;
  bool delivering_ = false;
};

namespace {

// Runs `work` on `loop`'s thread and waits for it.
void run_on(Reactor& loop, const std::function<void()>& work) {
  if (loop.on_loop_thread()) {
    work();
    return;
  }
  std::promise<void> finished;
  auto waited = finished.get_future();
  loop.post([&] {
    work();
    finished.set_value();
  });
  waited.wait();
}

}  // namespace

Transport::Transport(std::shared_ptr<cookies::CookieStore> jar)
    : own_loop_(std::make_unique<PollReactor>()), loop_(own_loop_.get()) {
  make_engine(std::move(jar));
}

Transport::Transport(std::shared_ptr<cookies::CookieStore> jar, Reactor& loop) : loop_(&loop) {
  make_engine(std::move(jar));
}

void Transport::make_engine(std::shared_ptr<cookies::CookieStore> jar) {
  std::exception_ptr failure;
  run_on(*loop_, [&] {
    try {
      engine_ = std::make_shared<Engine>(std::move(jar), *loop_);
    } catch (...) {
      // Carries the exception across threads, since one thrown in a posted task would not reach
      // the constructor's caller.
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

Transport::~Transport() {
  // Runs while the loop still exists; tasks posted earlier hold weak pointers and find the engine
  // gone.
  run_on(*loop_, [this] { engine_.reset(); });
}

void Transport::submit(Request request, ResponseHandler done) {
  auto hop = first_hop(std::move(request));
  if (!hop.ok()) {
    done(Failure{hop.error()});
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->hop = std::move(hop.value());
  transfer->done = std::move(done);
  start(std::move(transfer));
}

TransferId Transport::stream(Request request, StreamHandlers handlers, ResponseHandler done) {
  // Taken before the request is checked, so even an invalid one answers an id, which cancel() then
  // ignores. Handlers may run before the caller has received the id.
  const TransferId id = next_id_++;
  auto hop = first_hop(std::move(request));
  if (!hop.ok()) {
    done(Failure{hop.error()});
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->hop = std::move(hop.value());
  transfer->done = std::move(done);
  transfer->id = id;
  transfer->stream = std::make_shared<StreamState>();
  transfer->stream->handlers = std::move(handlers);
  start(std::move(transfer));
  return id;
}

void Transport::cancel(TransferId id) {
  if (loop_->on_loop_thread()) {
    engine_->cancel(id);
    return;
  }
  loop_->post([engine = std::weak_ptr<Engine>(engine_), id] {
    if (auto alive = engine.lock()) alive->cancel(id);
  });
}

void Transport::start(std::unique_ptr<Transfer> transfer) {
  if (loop_->on_loop_thread()) {
    engine_->start(std::move(transfer));
    return;
  }
  // A task the loop never runs (it is stopping) drops the transfer, whose
  // handler then never runs: say so instead.
  struct Pending {
    std::unique_ptr<Transfer> transfer;
    explicit Pending(std::unique_ptr<Transfer> t) : transfer(std::move(t)) {}
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    Pending(Pending&&) = delete;
    Pending& operator=(Pending&&) = delete;
    ~Pending() {
      // Does nothing once the engine has taken the transfer; otherwise the handler runs on
      // whichever thread drops the last reference.
      if (transfer && transfer->done) transfer->done(Failure{kStopped});
    }
  };
  // std::function needs a copyable closure and a unique_ptr is not copyable, hence the shared
  // holder.
  auto pending = std::make_shared<Pending>(std::move(transfer));
  loop_->post([engine = std::weak_ptr<Engine>(engine_), pending] {
    if (auto alive = engine.lock()) alive->start(std::move(pending->transfer));
  });
}

cookies::CookieStore& Transport::jar() const { return engine_->jar(); }

}  // namespace tuvo::http
