/*
 * Runs queued jobs on a fixed set of threads, oldest first. post() adds a job and wakes one
 * thread; shutdown(), also called by the destructor, lets the threads empty the queue and then
 * joins them. mutex_ guards the queue and stopping_.
 */
#include "http/worker_pool.hpp"

#include <exception>
#include <string>

#include "util/log.hpp"

namespace tuvo::http {

WorkerPool::WorkerPool(std::size_t threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::post(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  // Once stopping, the job runs on the caller's thread, outside the lock, and its exceptions reach
  // the caller.
  job();
}

void WorkerPool::shutdown() {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue after the wait means stopping, so jobs queued earlier are still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      log_error(std::string("worker job failed: ") + e.what());
    } catch (...) {
      log_error("worker job failed");
    }
  }
}

}  // namespace tuvo::http
