/*
 * Runs one thread that waits on the wake eventfd and the watched descriptors, then runs posted
 * tasks, ready callbacks and an expired timer, in that order. The poll set is built anew from
 * watches_ on each pass, so a change made by a callback counts from the next wait. Watches and
 * timer have no lock and belong to the loop's thread; post() crosses threads through posted_ and
 * its mutex.
 */
#include "http/poll_reactor.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace tuvo::http {
namespace {

short poll_events(int events) {
  short out = 0;
  if ((events & Reactor::kReadable) != 0) out |= POLLIN;
  if ((events & Reactor::kWritable) != 0) out |= POLLOUT;
  return out;
}

int ready_events(short revents) {
  int out = 0;
  if ((revents & (POLLIN | POLLPRI)) != 0) out |= Reactor::kReadable;
  if ((revents & POLLOUT) != 0) out |= Reactor::kWritable;
  if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) out |= Reactor::kFailed;
  return out;
}

}  // namespace

PollReactor::PollReactor() : wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  thread_ = std::thread([this] { run(); });
}

PollReactor::~PollReactor() {
  // Set before the write, so the woken loop sees it and leaves. The descriptor is closed only
  // after the join, since the loop polls it until then.
  stopping_ = true;
  const std::uint64_t one = 1;
  (void)::write(wake_fd_, &one, sizeof one);
  thread_.join();
  ::close(wake_fd_);
}

void PollReactor::watch(int fd, int events, Ready ready) {
  watches_[fd] = Watch{events, std::move(ready)};
}

void PollReactor::unwatch(int fd) { watches_.erase(fd); }

void PollReactor::start_timer(long ms, std::function<void()> fire) {
  deadline_ = Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
  fire_ = std::move(fire);
}

void PollReactor::stop_timer() {
  deadline_.reset();
  fire_ = nullptr;
}

void PollReactor::post(std::function<void()> task) {
  {
    const std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(task));
  }
  const std::uint64_t one = 1;
  (void)::write(wake_fd_, &one, sizeof one);
}

bool PollReactor::on_loop_thread() const { return std::this_thread::get_id() == loop_id_.load(); }

int PollReactor::poll_timeout_ms() const {
  if (!deadline_) return -1;
  // Rounded up: with 0.4 ms left, a timeout of 0 would make the loop spin until the deadline,
  // while 1 lets it sleep.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void PollReactor::run_posted() {
  std::vector<std::function<void()>> tasks;
  {
    const std::lock_guard lock(posted_mutex_);
    // Taken out under the lock and run without it, so a task may itself call post(); what it posts
    // runs on a later pass.
    tasks.swap(posted_);
  }
  for (auto& task : tasks) task();
}

void PollReactor::run() {
  loop_id_ = std::this_thread::get_id();
  std::vector<pollfd> fds;
  while (!stopping_) {
    fds.clear();
    fds.push_back(pollfd{wake_fd_, POLLIN, 0});
    for (const auto& [fd, watch] : watches_)
      fds.push_back(pollfd{fd, poll_events(watch.events), 0});
    const int n = ::poll(fds.data(), fds.size(), poll_timeout_ms());
    if (n < 0 && errno != EINTR) break;
    if (stopping_) break;
    if ((fds[0].revents & POLLIN) != 0) {
      // The counter is cleared before the queue is taken. The other way round, a post() in between
      // would lose its wake-up, and its task could wait without limit.
      std::uint64_t count = 0;
      (void)::read(wake_fd_, &count, sizeof count);
      run_posted();
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      const int events = ready_events(fds[i].revents);
      if (events == 0) continue;
      const auto found = watches_.find(fds[i].fd);
      if (found == watches_.end()) continue;    // unwatched by an earlier callback
      const Ready ready = found->second.ready;  // the callback may replace its own watch
      ready(fds[i].fd, events);
    }
    if (deadline_ && Clock::now() >= *deadline_) {
      // Both members are emptied before the call, so fire may start a new timer without having it
      // wiped.
      deadline_.reset();
      const auto fire = std::move(fire_);
      fire_ = nullptr;
      if (fire) fire();
    }
  }
}

}  // namespace tuvo::http
