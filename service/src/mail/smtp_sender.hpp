#pragma once
// Sends rendered messages over SMTP with libcurl on its own thread, one at a time.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tuvo::mail {

struct SmtpSettings {
  std::string url;  // smtp://host:port or smtps://host:port; empty: SMTP off
  std::string user;
  std::string password;
  bool require_tls = false;  // STARTTLS on smtp://
};

class SmtpSender {
 public:
  explicit SmtpSender(SmtpSettings settings);
  ~SmtpSender();  // sends what is queued (bounded wait), then stops
  SmtpSender(const SmtpSender&) = delete;
  SmtpSender& operator=(const SmtpSender&) = delete;

  void enqueue(std::string from, std::string to, std::string eml);

 private:
  struct Job {
    std::string from;
    std::string to;
    std::string eml;
  };
  void run();
  void deliver(const Job& job);

  SmtpSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

// Extracts the bare address from "Name <a@b>" or "a@b".
std::string bare_address(const std::string& mailbox);

}  // namespace tuvo::mail
