/*
 * Passes notices between server instances through PostgreSQL's NOTIFY and LISTEN, with one
 * connection and one thread for each direction. send() only queues; the sending thread takes the
 * queue in batches and calls pg_notify. The serving thread polls the listening connection, splits
 * each message and runs the topic's handlers, skipping what this instance sent itself. The queue
 * is shared under a mutex, while the handler lists have no lock and must be complete before
 * start().
 */
#include "store/postgres/pg_peer_channel.hpp"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "util/crypto.hpp"
#include "util/log.hpp"

namespace tuvo::store {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const std::string& url) {
  // Unless the URL says otherwise: a reconnection never hangs for long, and a listening
  // connection whose peer vanished without a word (over TCP) is noticed within a minute.
  const char* keys[] = {"connect_timeout",  "keepalives_idle", "keepalives_interval",
                        "keepalives_count", "dbname",          nullptr};
  // With expand_dbname set, the URL given as dbname is unpacked into its own settings, and libpq
  // lets a later setting replace an earlier one. So dbname stands last, and the URL overrides
  // these defaults. A silent peer is noticed after about 30 + 3 * 10 = 60 seconds.
  const char* values[] = {"5", "30", "10", "3", url.c_str(), nullptr};
  Connection conn(PQconnectdbParams(keys, values, 1), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot reach the database: ") +
                             PQerrorMessage(conn.get()));
  }
  return conn;
}

// Runs a statement without parameters; answers the first value of the first row.
std::string run(PGconn* conn, const std::string& statement) {
  PGresult* result = PQexec(conn, statement.c_str());
  const auto status = PQresultStatus(result);
  std::string value;
  // The value and the message are copied out before PQclear, which frees the memory they point to.
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(message);
  return value;
}

class PgPeerChannel final : public events::PeerChannel {
 public:
  // LISTEN is already in force when the constructor returns, so notices that arrive before start()
  // wait on the connection.
  explicit PgPeerChannel(std::string url)
      : url_(std::move(url)), instance_(random_token(12)), sender_(connect(url_)) {
    // One channel per database and schema: instances on other schemas of the same database
    // (tests, several tenants) do not hear each other. An md5 is a plain identifier, short enough.
    channel_ =
        run(sender_.get(), "SELECT 'tuvo_' || md5(current_database() || '/' || current_schema())");
    listener_ = listen();
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
  }

  ~PgPeerChannel() override {
    {
      // The flag is set under the mutex so the sending thread cannot check it, miss the change and
      // then sleep through the notification.
      const std::lock_guard lock(queue_mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    const char byte = 1;
    // Nobody reads this byte, so the pipe stays readable and ends the current poll as well as
    // later ones.
    [[maybe_unused]] const auto n = ::write(wake_[1], &byte, 1);
    if (thread_.joinable()) thread_.join();
    if (sender_thread_.joinable()) sender_thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  PgPeerChannel(const PgPeerChannel&) = delete;
  PgPeerChannel& operator=(const PgPeerChannel&) = delete;

  // Queued for the sending thread: a caller never waits for the database (nor for a
  // reconnection), whatever lock it holds.
  void send(const std::string& topic, const std::string& payload) override {
    {
      const std::lock_guard lock(queue_mutex_);
      // When the queue is full the new notice is discarded and the older ones stay. The count is
      // logged with the next batch.
      if (queue_.size() >= kMaxQueued) {
        ++dropped_;
        return;
      }
      // The topic must hold no newline, since deliver() splits at the first two; the payload may.
      queue_.push_back(instance_ + "\n" + topic + "\n" + payload);
    }
    queued_.notify_one();
  }

  void on(const std::string& topic, Handler handler) override {
    handlers_[topic].push_back(std::move(handler));
  }

  void on_gap(std::function<void()> handler) override {
    gap_handlers_.push_back(std::move(handler));
  }

  void start() override {
    thread_ = std::thread([this] { serve(); });
    sender_thread_ = std::thread([this] { send_queued(); });
  }

 private:
  static constexpr std::size_t kMaxQueued = 100000;

  // The sending thread: what was queued, in order, on its own connection; sent before it stops.
  void send_queued() {
    std::unique_lock lock(queue_mutex_);
    while (true) {
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything went out
      std::deque<std::string> batch;
      // Taking the whole queue at once lets the lock go during the network calls, so send() is not
      // held up by them.
      batch.swap(queue_);
      const auto dropped = std::exchange(dropped_, 0);
      lock.unlock();
      if (dropped > 0) {
        log_error(std::to_string(dropped) +
                  " notices to the other instances were dropped: too many waiting");
      }
      for (const auto& message : batch) deliver_to_peers(message);
      lock.lock();
    }
  }

  // The second attempt is for a connection found broken on the first. If it broke after the server
  // had run the statement, peers hear the notice twice.
  void deliver_to_peers(const std::string& message) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (!sender_ || PQstatus(sender_.get()) != CONNECTION_OK) sender_ = connect(url_);
        const char* values[2] = {channel_.c_str(), message.c_str()};
        PGresult* result = PQexecParams(sender_.get(), "SELECT pg_notify($1, $2)", 2, nullptr,
                                        values, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
        const std::string error = PQresultErrorMessage(result);
        PQclear(result);
        if (ok) return;
        // The connection still works, so the server rejected the statement itself, for instance
        // for an overlong payload, and repeating it would fail again.
        if (PQstatus(sender_.get()) == CONNECTION_OK) {
          log_error("a notice to the other instances was refused: " + error);
          return;
        }
      } catch (const std::exception& e) {
        sender_.reset();
        if (attempt == 1) {
          log_error(std::string("a notice to the other instances was lost: ") + e.what());
        }
      }
    }
  }

  Connection listen() {
    auto conn = connect(url_);
    // The name is unquoted, which PostgreSQL folds to lower case. The prefix and the md5 digits
    // are lower case already, so it equals the name passed to pg_notify.
    run(conn.get(), "LISTEN " + channel_);
    return conn;
  }

  // Waits up to `pause` unless told to stop; true when stopping.
  bool wait_or_stop(std::chrono::milliseconds pause) {
    pollfd p{wake_[0], POLLIN, 0};
    poll(&p, 1, static_cast<int>(pause.count()));
    return stopping_;
  }

  // Loops until stopping. A lost connection is dropped by resetting listener_, and the next round
  // reopens it.
  void serve() {
    std::chrono::milliseconds pause(250);
    while (!stopping_) {
      if (!listener_) {
        try {
          listener_ = listen();
          log_info("the channel to the other instances is back");
          pause = std::chrono::milliseconds(250);
          // Runs after LISTEN is in force, so whatever handlers reload here leaves no interval in
          // which a notice could go unheard.
          for (const auto& handler : gap_handlers_) handler();
        } catch (const std::exception&) {
          if (wait_or_stop(pause)) return;
          // The pauses run 250, 500, 1000, 2000 and 4000 ms, then stay at 5000.
          pause = std::min<std::chrono::milliseconds>(pause * 2, std::chrono::seconds(5));
          continue;
        }
      }
      pollfd fds[2] = {{PQsocket(listener_.get()), POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (poll(fds, 2, 1000) < 0) continue;
      if (stopping_) return;
      if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      if (PQconsumeInput(listener_.get()) == 0 || PQstatus(listener_.get()) != CONNECTION_OK) {
        log_error("the channel to the other instances was lost; reconnecting");
        listener_.reset();
        continue;
      }
      // One read may bring several notices, so all are taken before polling again; the socket
      // would not signal those already buffered.
      while (PGnotify* notice = PQnotifies(listener_.get())) {
        deliver(notice->extra);
        PQfreemem(notice);
      }
    }
  }

  // "ab\nnotes\nx\ny" splits into the sender "ab", the topic "notes" and the payload "x\ny".
  // Messages with fewer than two newlines are ignored.
  void deliver(const std::string& message) {
    const auto first = message.find('\n');
    const auto second = first == std::string::npos ? first : message.find('\n', first + 1);
    if (second == std::string::npos) return;
    if (message.compare(0, first, instance_) == 0) return;  // our own
    const auto topic = message.substr(first + 1, second - first - 1);
    const auto it = handlers_.find(topic);
    if (it == handlers_.end()) return;
    const auto payload = message.substr(second + 1);
    for (const auto& handler : it->second) {
      // Caught per handler, so one that fails neither stops the others nor ends the serving
      // thread.
      try {
        handler(payload);
      } catch (const std::exception& e) {
        log_error("a notice from another instance failed: " + std::string(e.what()));
      }
    }
  }

  std::string url_;
  std::string instance_;
  std::string channel_;
  Connection sender_;  // the sending thread's only (and the constructor's)
  std::mutex queue_mutex_;
  std::condition_variable queued_;
  std::deque<std::string> queue_;
  // Guarded by queue_mutex_, like the queue.
  std::size_t dropped_ = 0;
  std::thread sender_thread_;
  Connection listener_{nullptr, &PQfinish};  // the serving thread's only
  std::map<std::string, std::vector<Handler>> handlers_;
  std::vector<std::function<void()>> gap_handlers_;
  int wake_[2] = {-1, -1};
  // Atomic because the serving thread reads it without the mutex.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<events::PeerChannel> open_postgres_peer_channel(const std::string& url) {
  return std::make_unique<PgPeerChannel>(url);
}

}  // namespace tuvo::store
