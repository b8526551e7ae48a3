/*
 * Holds an event stream open on a background thread and lets the test wait for what arrives. run()
 * blocks in libcurl for the life of the stream, while on_data() splits the bytes into messages and
 * stores the parsed ones in events_. The received data, status_ and closed_ are shared under
 * mutex_, and changed_ wakes the waiting methods after each change. The destructor can't interrupt
 * the transfer directly: it sets stop_, which on_progress() turns into an abort, and then joins.
 */
#include "support/sse_client.hpp"

#include <curl/curl.h>

#include <memory>

namespace tuvo::test {

SseClient::SseClient(const std::string& origin, const std::string& session_cookie) {
  thread_ =
      std::thread(&SseClient::run, this, origin + "/api/events", "tuvo_session=" + session_cookie);
}

SseClient::~SseClient() {
  stop_ = true;
  thread_.join();
}

std::size_t SseClient::on_data(char* data, std::size_t size, std::size_t count, void* self_ptr) {
  auto* self = static_cast<SseClient*>(self_ptr);
  const std::lock_guard lock(self->mutex_);
  self->raw_.append(data, size * count);
  // A chunk may end in the middle of a message, so the unfinished tail waits in pending_ for the
  // next call.
  self->pending_.append(data, size * count);
  // Messages end with a blank line; data lines carry the JSON.
  for (auto end = self->pending_.find("\n\n"); end != std::string::npos;
       end = self->pending_.find("\n\n")) {
    const std::string message = self->pending_.substr(0, end);
    self->pending_.erase(0, end + 2);
    std::string data_text;
    std::size_t start = 0;
    while (start < message.size()) {
      auto nl = message.find('\n', start);
      if (nl == std::string::npos) nl = message.size();
      const auto line = message.substr(start, nl - start);
      // Other lines, such as the comment ": connected", add nothing to data_text, so they reach
      // raw_ but never events_.
      if (line.rfind("data: ", 0) == 0) data_text += line.substr(6);
      start = nl + 1;
    }
    if (!data_text.empty()) {
      auto parsed = nlohmann::json::parse(data_text, nullptr, false);
      if (!parsed.is_discarded()) self->events_.push_back(std::move(parsed));
    }
  }
  self->changed_.notify_all();
  return size * count;
}

// A nonzero return makes libcurl abort. It calls this about once a second even on a quiet stream,
// so destruction may take that long.
int SseClient::on_progress(void* self_ptr, long long, long long, long long, long long) {
  return static_cast<SseClient*>(self_ptr)->stop_ ? 1 : 0;
}

void SseClient::run(std::string url, std::string cookie) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, this);
  // Progress callbacks are off by default; without this line stop_ would go unnoticed.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  const std::lock_guard lock(mutex_);
  // Set only when the transfer is over, so status() answers 0 while the stream is still open.
  status_ = status;
  closed_ = true;
  changed_.notify_all();
}

bool SseClient::wait_until_open(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // A refused or failed connection sets closed_ and ends the wait early, and the last check then
  // turns that into false.
  return changed_.wait_for(lock, timeout, [this] {
    return closed_ || raw_.find(": connected") != std::string::npos;
  }) && !closed_;
}

std::optional<nlohmann::json> SseClient::wait_for_event(
    const std::function<bool(const nlohmann::json&)>& match, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<nlohmann::json> found;
  changed_.wait_for(lock, timeout, [&] {
    // Each wake-up scans from the first event, so one that came before this call also matches, and
    // a repeated call finds the same event again. `match` runs with mutex_ held and must not call
    // this client's methods.
    for (const auto& e : events_) {
      if (match(e)) {
        found = e;
        return true;
      }
    }
    return closed_;
  });
  return found;
}

bool SseClient::wait_until_closed(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return closed_; });
}

long SseClient::status() {
  const std::lock_guard lock(mutex_);
  return status_;
}

std::string SseClient::raw() {
  const std::lock_guard lock(mutex_);
  return raw_;
}

std::vector<nlohmann::json> SseClient::events() {
  const std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace tuvo::test
