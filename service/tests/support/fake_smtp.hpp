#pragma once
// A minimal SMTP server on 127.0.0.1 for tests: accepts every message (no TLS, no auth) and keeps
// the envelope and the data.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tuvo::test {

struct ReceivedMail {
  std::string from;             // MAIL FROM argument
  std::vector<std::string> to;  // RCPT TO arguments
  std::string data;             // the message as sent (dot-unstuffed)
};

class FakeSmtp {
 public:
  FakeSmtp();
  ~FakeSmtp();
  FakeSmtp(const FakeSmtp&) = delete;
  FakeSmtp& operator=(const FakeSmtp&) = delete;

  unsigned short port() const { return port_; }
  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  // Waits until `count` messages have arrived; answers what arrived.
  std::vector<ReceivedMail> wait_for(std::size_t count,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(15));

 private:
  void run();
  void serve(int client);

  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedMail> mails_;
  std::thread thread_;
};

}  // namespace tuvo::test
