/*
 * Delivers queued mail through libcurl on one background thread. enqueue() appends a job under the
 * mutex and wakes the thread; run() takes jobs in arrival order and calls deliver() with the lock
 * released, so callers do not wait for the network. The destructor sets the stop flag, and run()
 * empties the queue before it ends. A failed delivery is logged and its job dropped, with no
 * retry.
 */
#include "mail/smtp_sender.hpp"

#include <curl/curl.h>

#include <cstring>
#include <memory>

#include "util/log.hpp"

namespace tuvo::mail {

namespace {

// Read position in a message that the job owns; the job must outlive the transfer.
struct Upload {
  const std::string* text;
  std::size_t offset = 0;
};

// Copies as much as fits and advances the offset. With 100 bytes left and room for 64, the calls
// return 64, 36 and then 0, which tells libcurl that the message is complete.
std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const std::size_t room = size * count;
  const std::size_t left = up->text->size() - up->offset;
  const std::size_t n = left < room ? left : room;
  std::memcpy(buffer, up->text->data() + up->offset, n);
  up->offset += n;
  return n;
}

}  // namespace

std::string bare_address(const std::string& mailbox) {
  const auto open = mailbox.find('<');
  // The search starts at '<', so an earlier '>' is ignored. In "Ann <a@b>" the brackets are at 4
  // and 8, giving the three characters from 5.
  const auto close = mailbox.find('>', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) {
    return mailbox.substr(open + 1, close - open - 1);
  }
  return mailbox;
}

SmtpSender::SmtpSender(SmtpSettings settings) : settings_(std::move(settings)) {
  // Started in the body, once the mutex, condition and queue that run() uses are constructed.
  thread_ = std::thread([this] { run(); });
}

SmtpSender::~SmtpSender() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so run() cannot miss it between testing the condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SmtpSender::enqueue(std::string from, std::string to, std::string eml) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(from), std::move(to), std::move(eml)});
  }
  wake_.notify_one();
}

void SmtpSender::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue after the wait means stopping; while jobs remain, the loop goes on even
      // when stopping.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    deliver(job);
  }
}

void SmtpSender::deliver(const Job& job) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    log_error("smtp: cannot start curl");
    return;
  }
  const std::string from = "<" + bare_address(job.from) + ">";
  // Used as given, unlike the sender, so the recipient must already be a bare address.
  const std::string to = "<" + job.to + ">";
  curl_slist* rcpt = curl_slist_append(nullptr, to.c_str());
  Upload upload{&job.eml};
  curl_easy_setopt(curl.get(), CURLOPT_URL, settings_.url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
  // libcurl keeps only the pointer to this list, so it is freed after the transfer.
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for timeouts, which does not suit a threaded process.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  if (!settings_.user.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, settings_.password.c_str());
  }
  // CURLUSESSL_ALL fails the transfer when TLS cannot be started; CURLUSESSL_TRY continues without
  // it.
  curl_easy_setopt(curl.get(), CURLOPT_USE_SSL,
                   settings_.require_tls ? static_cast<long>(CURLUSESSL_ALL)
                                         : static_cast<long>(CURLUSESSL_TRY));
  const CURLcode rc = curl_easy_perform(curl.get());
  curl_slist_free_all(rcpt);
  if (rc != CURLE_OK) {
    log_error(std::string("smtp: delivery failed: ") + curl_easy_strerror(rc));
  }
}

}  // namespace tuvo::mail
