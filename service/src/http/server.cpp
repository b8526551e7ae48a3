// With GCC 12 in C++20 mode Asio needs <utility> first.
#include <utility>

#include "http/server.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "util/log.hpp"
#include "util/text.hpp"

namespace tuvo::http {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Impl refers to connections only by pointer, while Connection's inline methods use Impl's
// members, so this declaration breaks the cycle.
class Connection;

}  // namespace

// State shared by the accept loop and the connections, which run on several io threads.
// connections_mutex guards both maps and the fields used for limit logging and for
// waiting_for_room; stopping and streams are atomics, so connections can test them without the
// lock.
struct Server::Impl {
  Impl(const ServerOptions& o, RequestHandler& h, AccessLog& l)
      : options(o),
        handler(h),
        log(l),
        acceptor(ioc),
        signals(ioc),
        shutdown_timer(ioc),
        accept_pause_timer(ioc) {}

  void accept();
  void on_accept_error(const beast::error_code& ec);
  void begin_shutdown();
  void watch_shutdown(SteadyClock::time_point deadline);

  // Registers a new connection unless its address has its share of the connections.
  bool track(const std::shared_ptr<Connection>& c, const std::string& address);
  // True when every connection is taken: accepting then waits (new connections queue in the
  // listen backlog) until one closes.
  bool full_after_accept();
  void untrack(Connection* c);
  void note_refused(const std::string& address);
  // Event streams may take three quarters of the connections; false when they have.
  bool start_streaming();
  // Pairs with a start_streaming() that returned true. Connection::close() calls it once, on
  // leaving the Streaming state.
  void stop_streaming() { --streams; }

  // The copy made by fitted(), so max_connections is at least 1 and already lowered to the
  // open-file limit.
  ServerOptions options;
  RequestHandler& handler;
  AccessLog& log;
  // Goes from false to true once and never back; begin_shutdown() sets it before it looks at the
  // connections.
  std::atomic<bool> stopping{false};
  // Declared before the io_context: destroying it destroys pending handlers, which may hold the
  // last reference to a connection, which then unregisters itself here.
  std::mutex connections_mutex;
  struct Tracked {
    std::weak_ptr<Connection> connection;
    std::string address;
  };
  // Keyed by raw pointer because a connection removes itself from its destructor, when its
  // weak_ptr has already expired. The map holds no strong reference, so being listed does not keep
  // a connection alive.
  std::unordered_map<Connection*, Tracked> connections;
  // Open connections per remote address; untrack() erases an entry whose count falls to zero, so
  // addresses that have left do not pile up.
  std::unordered_map<std::string, std::size_t> per_address;
  std::size_t refused = 0;                   // since the last log line about it
  SteadyClock::time_point refused_logged{};  // when that line was written
  // Set and cleared under connections_mutex; it hands the duty to call accept() from the accept
  // loop to whichever connection is untracked next.
  bool waiting_for_room = false;             // accepting paused at the connection limit
  SteadyClock::time_point full_logged{};     // when that was last said
  std::atomic<std::size_t> streams{0};
  bool out_of_descriptors = false;  // accept() only
  // Precedes the acceptor, signal set and timers, which are built on it and so have to be
  // destroyed before it.
  net::io_context ioc;
  tcp::acceptor acceptor;
  net::signal_set signals;
  net::steady_timer shutdown_timer;
  net::steady_timer accept_pause_timer;
};

namespace {

// A stream sink that forwards to its connection's strand; harmless once the connection is gone.
class ConnectionSink : public StreamSink {
 public:
  ConnectionSink(std::weak_ptr<Connection> connection, net::any_io_executor executor)
      : connection_(std::move(connection)), executor_(std::move(executor)) {}
  void send(std::string chunk) override;
  void close() override;

 private:
  // Weak, so a producer that keeps its sink does not keep the connection open.
  std::weak_ptr<Connection> connection_;
  net::any_io_executor executor_;
};

// One client connection, serving its requests one after another until it closes or turns into an
// event stream. Once start() has run, its state is touched only on the socket's strand, so it
// needs no lock; calls from other threads have to be posted or dispatched there. Pending handlers
// hold the shared_ptr that keeps the object alive.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Server::Impl& server)
      : stream_(std::move(socket)), server_(server), keepalive_timer_(stream_.get_executor()) {
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
    const auto remote = stream_.socket().remote_endpoint(ec);
    // If the peer is already gone the address stays empty, and such connections are counted
    // together under the empty string.
    if (!ec) remote_address_ = remote.address().to_string();
  }

  // The slot is freed here and not in close(): the connection counts against the limits until its
  // last pending handler has dropped its reference.
  ~Connection() { server_.untrack(this); }

  const std::string& remote_address() const { return remote_address_; }

  // Separate from the constructor because shared_from_this() works only once a shared_ptr owns the
  // object.
  void start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
  }

  // Called when the server stops: idle and streaming connections close now, busy ones after
  // their answer has been written.
  void close_if_idle() {
    // The shutdown code runs outside this strand, so even reading state_ has to wait until the
    // strand runs this.
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      // Reading lasts until the whole body has arrived, so a half-received request is dropped too.
      if (self->state_ == State::Reading || self->state_ == State::Streaming) self->close();
    });
  }

  void enqueue_chunk(std::string chunk) {
    // Chunks posted before the connection closed can still arrive afterwards; they are dropped
    // here.
    if (state_ != State::Streaming) return;
    // The chunk being written stays in the queue until its write completes, so it counts. With a
    // limit of 3, one chunk in flight and two waiting fill the queue, and the next one closes the
    // connection.
    if (chunks_.size() >= server_.options.stream_queue_limit) {
      // The reader is not keeping up; it reconnects and resynchronises.
      close();
      return;
    }
    chunks_.push_back(std::move(chunk));
    // Only one write may be outstanding on the socket. If one is, its completion handler goes on
    // with the queue.
    if (!chunk_writing_) write_next_chunk();
  }

  // May be called repeatedly and from several handlers; only the first call has an effect. Closing
  // the socket makes pending reads and writes complete with an error, and their handlers then find
  // the Closed state.
  void close() {
    if (state_ == State::Closed) return;
    // Has to look at the old state before it is overwritten, or the stream slot would never be
    // returned.
    if (state_ == State::Streaming) server_.stop_streaming();
    state_ = State::Closed;
    keepalive_timer_.cancel();
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.socket().close(ec);
    producer_.reset();  // ends the producer's subscriptions
    sink_.reset();
  }

 private:
  // A normal request goes Reading, Handling, Writing and back to Reading. Errors found while
  // reading go straight to Writing, and a stream answer goes from Handling to Streaming, which
  // leads only to Closed.
  enum class State { Reading, Handling, Writing, Streaming, Closed };

  void read_header() {
    if (state_ == State::Closed) return;
    // Also catches a connection accepted just as shutdown began and so missed by the list
    // begin_shutdown() takes: stopping was set before that list was made.
    if (server_.stopping) {
      close();
      return;
    }
    state_ = State::Reading;
    // A parser serves a single message, so each request gets a new one. buffer_ is kept, since it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.options.header_limit));
    // The real limit depends on the route; it is set once the head is read.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    // One deadline covers both the wait for a next request on a kept-alive connection and the
    // arrival of its whole head.
    stream_.expires_after(server_.options.idle_timeout);
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    if (state_ == State::Closed) return;
    // Taken when the head is complete, so logged times include reading the body but not the idle
    // wait before the request.
    started_ = SteadyClock::now();
    if (ec) {
      // Three outcomes: an oversized head gets 431, other parse errors get 400, and transport
      // errors or timeouts close without an answer. end_of_stream shares the parse errors'
      // category but is just a client that has finished, hence its exclusion below.
      if (ec == bhttp::error::header_limit) {
        log_method_ = "?";
        log_path_ = "?";
        respond_error(431, "HEADERS_TOO_LARGE", "The request headers are too large.");
      } else if (ec != bhttp::error::end_of_stream &&
                 ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category()) {
        log_method_ = "?";
        log_path_ = "?";
        respond_error(400, "BAD_REQUEST", "The request could not be read.");
      } else {
        close();
      }
      return;
    }
    const auto& head = parser_->get();
    method_ = parse_method(std::string_view(head.method_string()));
    log_method_ = std::string(head.method_string());
    const std::string_view target(head.target());
    const auto q = target.find('?');
    // For "/tasks?x=1" q is 6 and the path is "/tasks"; without a "?" q is npos and substr takes
    // the whole target. The query is thus kept out of the access log.
    log_path_ = std::string(target.substr(0, q));

    const std::size_t limit = server_.handler.body_limit(method_, log_path_);
    body_limit_ = limit;
    // Refuses a declared length before any of the body is read; a length equal to the limit
    // passes. A chunked body declares none, so the parser's limit below catches it while reading
    // and on_body() sends the 413.
    if (const auto length = parser_->content_length(); length && *length > limit) {
      respond_too_large();
      return;
    }
    parser_->body_limit(limit);
    // A request without a body is complete with its head, so there is nothing left to read.
    if (parser_->is_done()) {
      on_body({});
      return;
    }
    // Replaces what is left of the idle timeout; from here the deadline covers the interim 100
    // answer and the whole body.
    stream_.expires_after(server_.options.request_timeout);
    if (iequals(std::string_view(head[bhttp::field::expect]), "100-continue")) {
      // Clients such as curl wait for this before sending a larger body.
      auto cont = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_,
                                                                       head.version());
      bhttp::async_write(stream_, *cont,
                         [self = shared_from_this(), cont](beast::error_code wec, std::size_t) {
                           if (wec) return self->close();
                           self->read_body();
                         });
      return;
    }
    read_body();
  }

  // Continues with the same parser, which already holds the head, so on_body() gets the complete
  // message.
  void read_body() {
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_body(ec); });
  }

  void on_body(beast::error_code ec) {
    if (state_ == State::Closed) return;
    if (ec == bhttp::error::body_limit) {
      respond_too_large();
      return;
    }
    if (ec) {
      close();
      return;
    }
    // Moves the message out and leaves the parser spent; the connection settings needed for the
    // answer are saved first thing because the message is local to this call.
    auto message = parser_->release();
    keep_alive_ = message.keep_alive();
    version_ = message.version();

    Request request;
    request.method = method_;
    request.method_text = log_method_;
    request.target = std::string(message.target());
    const auto q = request.target.find('?');
    request.path = request.target.substr(0, q);
    if (q != std::string::npos) request.query = request.target.substr(q + 1);
    // Repeated header names stay separate fields.
    for (const auto& field : message) {
      request.headers.add(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    request.remote_address = remote_address_;

    state_ = State::Handling;
    // The deadline is for network I/O, not for the handler, which may answer much later. No read
    // is pending meanwhile, so a client that hangs up is noticed only when the answer is written.
    stream_.expires_never();
    // The completion may run on any thread, so the answer is posted back to the strand. Holding
    // self keeps the connection alive while the handler still holds the completion.
    server_.handler.handle(std::move(request), [self = shared_from_this()](Response response) {
      auto shared = std::make_shared<Response>(std::move(response));
      net::post(self->stream_.get_executor(),
                [self, shared]() mutable { self->write_response(std::move(*shared)); });
    });
  }

  void respond_too_large() {
    // The text shows mebibytes with one decimal, the details the exact bytes: a limit of 1572864
    // reads as "1.5 MB".
    const auto mb = static_cast<double>(body_limit_) / (1024.0 * 1024.0);
    char message[128];
    std::snprintf(message, sizeof message, "The request body is too large (the limit is %.1f MB).",
                  mb);
    Response r =
        error_response(413, "PAYLOAD_TOO_LARGE", message, nlohmann::json{{"limit", body_limit_}});
    r.close_connection = true;
    // on_body() normally sets these two from the request, but a refusal on the declared length
    // comes before that, when they may still hold the previous request's values.
    keep_alive_ = false;
    version_ = 11;
    // Makes on_written() linger instead of closing at once.
    unread_body_ = true;
    write_response(std::move(r));
  }

  // For requests whose head could not be parsed. Where the next request would begin is unknown, so
  // the connection closes after the answer.
  void respond_error(int status, std::string_view code, std::string_view message) {
    Response r = error_response(status, code, message);
    r.close_connection = true;
    keep_alive_ = false;
    version_ = 11;
    write_response(std::move(r));
  }

  template <class Message>
  void apply_headers(Message& m, const Response& r) {
    // insert() keeps repeated names, such as several Set-Cookie fields, where set() would leave
    // only the last.
    for (const auto& f : r.headers) m.insert(f.name, f.value);
    m.set(bhttp::field::server, "tuvo-server");
    if (!r.headers.has("X-Content-Type-Options")) m.set("X-Content-Type-Options", "nosniff");
  }

  // Runs on the strand, for handler answers and for the connection's own errors. The connection
  // may have closed while the handler worked; the answer is then dropped.
  void write_response(Response r) {
    if (state_ == State::Closed) return;
    if (r.stream) {
      // On success the slot is held from here until close(), so start_stream() must enter the
      // Streaming state at once.
      if (server_.start_streaming()) {
        start_stream(std::move(r));
        return;
      }
      // Replacing r also drops its producer, so the refusal goes out below as an ordinary answer.
      r = error_response(503, "TOO_MANY_STREAMS",
                         "The service has too many open event streams; please try again later.");
      r.headers.set("Retry-After", "5");
    }
    state_ = State::Writing;
    status_ = r.status;
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>(
        static_cast<bhttp::status>(r.status), version_);
    apply_headers(*res, r);
    // Decided once, so that the Connection header sent to the client and what on_written() does
    // agree.
    const bool keep = keep_alive_ && !r.close_connection && !server_.stopping;
    res->keep_alive(keep);
    // A HEAD answer states the length the body would have but sends none of it.
    if (method_ == Method::Head) {
      res->content_length(r.body.size());
    } else {
      res->body() = std::move(r.body);
      res->prepare_payload();
    }
    stream_.expires_after(server_.options.request_timeout);
    // The handler captures res because the write refers to the message until it completes.
    bhttp::async_write(stream_, *res,
                       [self = shared_from_this(), res, keep](beast::error_code ec, std::size_t) {
                         self->on_written(ec, keep);
                       });
  }

  // Logs the answer even when writing it failed, then either drains, closes or starts on the next
  // request.
  void on_written(beast::error_code ec, bool keep) {
    record();
    if (!ec && unread_body_) {
      linger();
      return;
    }
    if (ec || !keep) {
      close();
      return;
    }
    read_header();
  }

  // The client may still be sending the body we refused. Closing now would reset the connection
  // and could destroy our answer before it is read, so stop sending, then read and discard what
  // arrives until the client closes (bounded in time) and close after that.
  void linger() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    // Set once and not renewed in drain(), so a client that keeps sending gets two seconds in all,
    // not two per read.
    stream_.expires_after(std::chrono::seconds(2));
    drain();
  }

  void drain() {
    stream_.async_read_some(net::buffer(discard_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              // The client's end of stream and the expired deadline both arrive
                              // here as errors.
                              if (ec) return self->close();
                              self->drain();
                            });
  }

  // For an event stream this runs once the head is written, so the logged time is the time to open
  // the stream, not how long it stayed open.
  void record() {
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - started_);
    server_.log.record(log_method_, log_path_, status_, took);
  }

  // --- Event streams ---------------------------------------------------------------------------

  void start_stream(Response r) {
    state_ = State::Streaming;
    status_ = r.status;
    producer_ = std::move(r.stream);
    // Head and serializer are members because the serializer refers to the head and the write
    // refers to both until it completes.
    stream_head_.emplace(static_cast<bhttp::status>(r.status), version_);
    apply_headers(*stream_head_, r);
    stream_head_->keep_alive(true);
    // The stream's length is unknown in advance, so each event goes out as its own HTTP chunk.
    stream_head_->chunked(true);
    stream_serializer_.emplace(*stream_head_);
    stream_.expires_after(server_.options.request_timeout);
    bhttp::async_write_header(stream_, *stream_serializer_,
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                self->on_stream_head(ec);
                              });
  }

  void on_stream_head(beast::error_code ec) {
    record();
    // The connection may have been closed by a shutdown while the head was being written.
    if (ec || state_ != State::Streaming) {
      close();
      return;
    }
    stream_.expires_never();
    sink_ = std::make_shared<ConnectionSink>(weak_from_this(), stream_.get_executor());
    // Attached only now because enqueue_chunk() writes at once in the Streaming state; an earlier
    // event could get onto the wire in the middle of the head.
    producer_->attach(sink_);
    arm_keepalive();
    watch_for_hangup();
  }

  // The reader sends nothing more on an event stream; any read completion means it went away.
  void watch_for_hangup() {
    // Reads from the socket itself, not through stream_, so the deadlines set for chunk writes do
    // not apply to this read, which may stay pending for the stream's whole life.
    stream_.socket().async_read_some(
        net::buffer(hangup_byte_),
        [self = shared_from_this()](beast::error_code, std::size_t) { self->close(); });
  }

  // A heartbeat comment on every idle interval. A stream still busy writing a chunk it began a
  // whole interval earlier has a reader that stopped reading (or vanished): it is closed.
  void arm_keepalive() {
    keepalive_timer_.expires_after(server_.options.stream_keepalive);
    keepalive_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      // close() cancels the timer, which ends the chain of rearming here.
      if (ec || self->state_ != State::Streaming) return;
      // With an interval of 15 s, a chunk begun at second 14 is 1 s old at the first check and
      // survives; if still unfinished at second 30 it is 16 s old and the stream closes, unless
      // the request timeout has ended it before.
      if (self->chunk_writing_ &&
          SteadyClock::now() - self->chunk_started_ >= self->server_.options.stream_keepalive) {
        self->close();
        return;
      }
      // Queued chunks are traffic enough. A line starting with a colon is a comment in server-sent
      // events, which clients ignore.
      if (self->chunks_.empty()) self->enqueue_chunk(": keep-alive\n\n");
      self->arm_keepalive();
    });
  }

  void write_next_chunk() {
    chunk_writing_ = true;
    chunk_started_ = SteadyClock::now();
    stream_.expires_after(server_.options.request_timeout);
    // The write refers to the front string's memory, so the string stays in the deque until the
    // handler pops it. Appending to a deque leaves references to its elements valid.
    net::async_write(stream_, bhttp::make_chunk(net::buffer(chunks_.front())),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       self->chunk_writing_ = false;
                       if (self->state_ != State::Streaming) return;
                       if (ec) return self->close();
                       self->chunks_.pop_front();
                       if (self->chunks_.empty()) {
                         // With nothing to write, the stream may stay silent for as long as it
                         // likes; the next write sets a new deadline.
                         self->stream_.expires_never();
                       } else {
                         self->write_next_chunk();
                       }
                     });
  }

  beast::tcp_stream stream_;
  Server::Impl& server_;
  // Survives from request to request, as a read may take in bytes beyond the current message.
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  State state_ = State::Reading;
  Method method_ = Method::Get;
  // Beast's encoding, major times ten plus minor: 11 is HTTP/1.1.
  unsigned version_ = 11;
  bool keep_alive_ = true;
  std::size_t body_limit_ = 0;
  bool unread_body_ = false;
  // Target for the bytes drain() throws away; its content is not looked at.
  std::array<char, 8192> discard_{};
  int status_ = 0;
  SteadyClock::time_point started_ = SteadyClock::now();
  std::string log_method_;
  std::string log_path_;
  std::string remote_address_;

  std::shared_ptr<StreamProducer> producer_;
  std::shared_ptr<ConnectionSink> sink_;
  std::optional<bhttp::response<bhttp::empty_body>> stream_head_;
  std::optional<bhttp::response_serializer<bhttp::empty_body>> stream_serializer_;
  // The front element is the one being written while chunk_writing_ is true.
  std::deque<std::string> chunks_;
  bool chunk_writing_ = false;
  SteadyClock::time_point chunk_started_{};
  net::steady_timer keepalive_timer_;
  std::array<char, 1> hangup_byte_{};
};

// Callable from any thread. The strand runs posted work in order, so chunks sent one after another
// keep their order.
void ConnectionSink::send(std::string chunk) {
  net::post(executor_, [c = connection_, chunk = std::move(chunk)]() mutable {
    if (auto connection = c.lock()) connection->enqueue_chunk(std::move(chunk));
  });
}

void ConnectionSink::close() {
  net::post(executor_, [c = connection_] {
    if (auto connection = c.lock()) connection->close();
  });
}

tcp::endpoint resolve_listen(net::io_context& ioc, const std::string& host, unsigned short port) {
  beast::error_code ec;
  const auto address = net::ip::make_address(host, ec);
  if (!ec) return {address, port};
  tcp::resolver resolver(ioc);
  auto results = resolver.resolve(host, std::to_string(port), ec);
  if (ec || results.empty()) {
    throw std::runtime_error("cannot resolve listen address \"" + host + "\": " + ec.message());
  }
  return results.begin()->endpoint();
}

}  // namespace

// Counts and lists the connection in one locked step. With a limit of 2 an address holding one
// connection gets a second, but not a third. A refused connection is left out of the map, which is
// how untrack() knows not to lower the count.
bool Server::Impl::track(const std::shared_ptr<Connection>& c, const std::string& address) {
  const std::lock_guard lock(connections_mutex);
  auto& from_address = per_address[address];
  if (from_address >= options.max_connections_per_address) return false;
  ++from_address;
  connections.emplace(c.get(), Tracked{c, address});
  return true;
}

bool Server::Impl::full_after_accept() {
  const std::lock_guard lock(connections_mutex);
  if (connections.size() < options.max_connections) return false;
  // Set under the same lock as the size check: a connection that closes around now is either
  // already gone from the count or sees the flag in untrack(). Without that, accepting could stay
  // paused for good.
  waiting_for_room = true;
  // A default time_point means that nothing has been logged yet, so the first time is reported at
  // once.
  if (full_logged == SteadyClock::time_point{} ||
      SteadyClock::now() - full_logged >= std::chrono::minutes(1)) {
    log_error("connection limit reached (" + std::to_string(connections.size()) +
              " open): new connections wait until one closes");
    full_logged = SteadyClock::now();
  }
  return true;
}

// Called from the connection's destructor, on whichever thread dropped the last reference; callers
// must therefore not release a connection while holding connections_mutex.
void Server::Impl::untrack(Connection* c) {
  const std::lock_guard lock(connections_mutex);
  const auto it = connections.find(c);
  if (it == connections.end()) return;  // refused at accept
  const auto count = per_address.find(it->second.address);
  if (count != per_address.end() && --count->second == 0) per_address.erase(count);
  connections.erase(it);
  if (waiting_for_room && !stopping) {
    waiting_for_room = false;  // only this thread resumes: one accept is ever outstanding
    net::post(ioc, [this] { accept(); });
  }
}

// At most one line a minute, with the number refused since the last one.
void Server::Impl::note_refused(const std::string& address) {
  const std::lock_guard lock(connections_mutex);
  ++refused;
  const auto now = SteadyClock::now();
  if (refused_logged != SteadyClock::time_point{} &&
      now - refused_logged < std::chrono::minutes(1)) {
    return;
  }
  log_error("connection limit per address reached: closed " + std::to_string(refused) +
            " new connection(s), the latest from " + address);
  refused = 0;
  refused_logged = now;
}

bool Server::Impl::start_streaming() {
  // Rounds down: 100 connections allow 75 streams and 10 allow 7. A single connection would give
  // 0, so at least one is allowed.
  const std::size_t limit = std::max<std::size_t>(1, options.max_connections * 3 / 4);
  // Increments first and takes it back on failure, so two threads racing for the last slot cannot
  // both get it.
  if (++streams > limit) {
    --streams;
    return false;
  }
  return true;
}

// Issues a single accept, whose handler decides about the next: at once, after a pause on
// exhaustion, or from untrack() when the server is full. Each accepted socket gets its own strand,
// so connections run in parallel while one connection's handlers do not.
void Server::Impl::accept() {
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      on_accept_error(ec);
      return;
    }
    if (out_of_descriptors) {
      out_of_descriptors = false;
      log_info("accepting connections again");
    }
    auto connection = std::make_shared<Connection>(std::move(socket), *this);
    if (track(connection, connection->remote_address())) {
      connection->start();
    } else {
      note_refused(connection->remote_address());
      // Called directly, off the strand, which works because the connection was never started and
      // has no handlers.
      connection->close();
    }
    if (!full_after_accept()) accept();
  });
}

// Out of descriptors (or kernel memory), accepting again at once would fail at once, in a loop:
// pause instead, and say so once until accepting works again.
void Server::Impl::on_accept_error(const beast::error_code& ec) {
  // The acceptor was closed by shutdown, so accepting must not resume.
  if (ec == net::error::operation_aborted) return;
  const int code = ec.value();
  const bool exhausted = ec.category() == boost::system::system_category() &&
                         (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM);
  // Other errors concern a single attempt, such as a client that gave up before it was accepted,
  // so the next accept follows at once.
  if (!exhausted) {
    accept();
    return;
  }
  if (!out_of_descriptors) {
    out_of_descriptors = true;
    log_error("accept: " + ec.message() + "; pausing new connections");
  }
  accept_pause_timer.expires_after(options.accept_pause);
  accept_pause_timer.async_wait([this](beast::error_code wait_ec) {
    if (!wait_ec && !stopping) accept();
  });
}

void Server::Impl::begin_shutdown() {
  // A signal and stop() can both lead here; exchange() lets only the first one proceed.
  if (stopping.exchange(true)) return;
  beast::error_code ec;
  acceptor.close(ec);
  accept_pause_timer.cancel();
  signals.cancel(ec);
  // Gathers strong references under the lock and releases them after it. Were the last reference
  // dropped inside, the destructor would call untrack() and lock the same mutex again, a deadlock.
  std::vector<std::shared_ptr<Connection>> live;
  {
    const std::lock_guard lock(connections_mutex);
    for (auto& [ptr, tracked] : connections) {
      if (auto c = tracked.connection.lock()) live.push_back(std::move(c));
    }
  }
  for (auto& c : live) c->close_if_idle();
  watch_shutdown(SteadyClock::now() + options.shutdown_grace);
}

// Checks every 20 ms whether the last connection is gone and stops the io_context then, or at the
// deadline with connections still open. Stopping makes the run() calls of all threads return.
void Server::Impl::watch_shutdown(SteadyClock::time_point deadline) {
  bool idle = false;
  {
    const std::lock_guard lock(connections_mutex);
    idle = connections.empty();
  }
  if (idle || SteadyClock::now() >= deadline) {
    ioc.stop();
    return;
  }
  shutdown_timer.expires_after(std::chrono::milliseconds(20));
  shutdown_timer.async_wait([this, deadline](beast::error_code) { watch_shutdown(deadline); });
}

namespace {

// Room for the database, log and data files, and the pipes and sockets of libraries.
constexpr std::size_t kReservedDescriptors = 64;

// The connection limit, lowered to fit the process's open-file limit.
std::size_t fit_descriptor_limit(std::size_t wanted) {
  rlimit limit{};
  // Without a readable or finite limit there is nothing to fit to.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  const auto available = static_cast<std::size_t>(limit.rlim_cur);
  // A limit of 1024 files leaves 960 connections. At 80 files or fewer the floor of 16 applies,
  // which also keeps the unsigned subtraction from wrapping.
  const std::size_t fits =
      available > kReservedDescriptors + 16 ? available - kReservedDescriptors : 16;
  if (fits < wanted) {
    log_info("at most " + std::to_string(fits) + " connections: the process may open " +
             std::to_string(available) + " files");
    return fits;
  }
  return wanted;
}

// Applied before Impl is built, so the total and stream limits both work from the reduced number.
ServerOptions fitted(ServerOptions options) {
  options.max_connections = fit_descriptor_limit(std::max<std::size_t>(1, options.max_connections));
  return options;
}

}  // namespace

// Binds and listens already, so a taken port is reported here as an exception and clients can
// queue before run(). Each step runs only if the previous one succeeded, so ec keeps the first
// error for the message.
Server::Server(const ServerOptions& options, RequestHandler& handler, AccessLog& log)
    : impl_(std::make_unique<Impl>(fitted(options), handler, log)) {
  const auto endpoint = resolve_listen(impl_->ioc, options.host, options.port);
  beast::error_code ec;
  impl_->acceptor.open(endpoint.protocol(), ec);
  // Allows binding again soon after a restart, while old connections on the port are still in
  // TIME_WAIT.
  if (!ec) impl_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    throw std::runtime_error("cannot listen on " + options.host + ":" +
                             std::to_string(options.port) + ": " + ec.message());
  }
  // Installed now, so a signal that arrives before run() is queued rather than fatal.
  impl_->signals.add(SIGINT);
  impl_->signals.add(SIGTERM);
}

// Defined here, where Impl is complete and can be destroyed.
Server::~Server() = default;

std::string Server::bound_host() const {
  beast::error_code ec;
  return impl_->acceptor.local_endpoint(ec).address().to_string();
}

// With a configured port of 0 the system picks one, and this tells which. Once shutdown has closed
// the acceptor the query fails and the result is 0.
unsigned short Server::bound_port() const {
  beast::error_code ec;
  return impl_->acceptor.local_endpoint(ec).port();
}

// Blocks until shutdown has finished. The signal wait and the first accept are queued before any
// thread starts, since run() returns at once when there is no work.
void Server::run() {
  Impl& impl = *impl_;
  impl.signals.async_wait([&impl](beast::error_code ec, int) {
    if (!ec) impl.begin_shutdown();
  });
  impl.accept();

  std::vector<std::thread> threads;
  // The calling thread is one of the io threads: a setting of 4 starts three more, and 0 or 1
  // none.
  const std::size_t count = std::max<std::size_t>(1, impl.options.io_threads);
  threads.reserve(count - 1);
  for (std::size_t i = 1; i < count; ++i) threads.emplace_back([&impl] { impl.ioc.run(); });
  impl.ioc.run();
  for (auto& t : threads) t.join();
}

// Only posts the request and returns without waiting, so any thread may call it; run() returns
// once the shutdown is complete. If called before run(), the shutdown happens as soon as run()
// starts.
void Server::stop() {
  Impl& impl = *impl_;
  net::post(impl.ioc, [&impl] { impl.begin_shutdown(); });
}

}  // namespace tuvo::http
