#pragma once
// A fixed set of threads for blocking work (database, password hashing, mail, key fetches).
// I/O threads post a request's handler here and resume writing when it completes, so an I/O
// thread never waits on a database.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tuvo::http {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a job. After shutdown() the job runs on the calling thread, so nothing is lost.
  void post(std::function<void()> job);
  // Runs every queued job, then joins the threads. Idempotent.
  void shutdown();
  std::size_t size() const { return threads_.size(); }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tuvo::http
