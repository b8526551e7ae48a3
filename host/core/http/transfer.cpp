#include "http/transfer.hpp"

#include <climits>
#include <mutex>
#include <utility>
#include <vector>

namespace tuvo::http {
namespace {

// How long an idle pooled connection stays usable.
constexpr long kIdleConnectionSeconds = 90;

// How long a streamed transfer's connection may sit idle before the system
// starts probing it, and the pause between probes.
constexpr long kStreamKeepIdleSeconds = 30;
constexpr long kStreamKeepIntervalSeconds = 15;

bool is_head_end(std::string_view line) { return line == "\r\n" || line == "\n"; }

// At the end of a streamed transfer's head: whether this head is the final
// one (not an interim 1xx answer, not a redirect the transport follows).
void note_head_end(Transfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return;
  if (is_redirect_status(status) && !transfer.head.values("location").empty()) return;
  transfer.stream->head_ready = true;
  transfer.stream->status = status;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (transfer->stream && is_head_end(line)) {
    note_head_end(*transfer);
  } else {
    transfer->head.add_line(line);
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const auto& stream = transfer->stream;
  if (stream && stream->head_ready && stream->status >= 200 && stream->status < 300) {
    stream->pieces.append(data, size * count);
  } else {
    transfer->body.append(data, size * count);
  }
  return size * count;
}

// Keeps the first error and skips the options after it, so a long chain needs a single check at
// the end.
class OptionSetter {
 public:
  explicit OptionSetter(CURL* easy) : easy_(easy) {}

  // curl_easy_setopt reads its value as a variadic argument, so T must be exactly the type the
  // option expects: hence 1L rather than 1, and the curl_off_t cast for the body size.
  template <class T>
  OptionSetter& set(CURLoption option, T value) {
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(easy_, option, value);
    return *this;
  }
  [[nodiscard]] CURLcode code() const { return code_; }

 private:
  CURL* easy_;
  CURLcode code_ = CURLE_OK;
};

std::string header_line(const Header& header) {
  // "Name;" is libcurl's way to send a header with an empty value.
  if (header.value.empty()) return header.name + ";";
  return header.name + ": " + header.value;
}

}  // namespace

namespace {

// The page asks for the same few addresses again and again (the session, the
// lists, the polls): the last ones parsed are kept, so that a request to one
// of them is not parsed again. Any thread.
class RecentUrls {
 public:
  Result<Url> parse(const std::string& text) {
    {
      const std::lock_guard lock(mutex_);
      for (const auto& [key, url] : entries_) {
        if (key == text) return url;
      }
    }
    auto parsed = parse_url(text);
    if (parsed.ok()) {
      const std::lock_guard lock(mutex_);
      if (entries_.size() == kKept) entries_.erase(entries_.begin());
      entries_.emplace_back(text, parsed.value());
    }
    return parsed;
  }

 private:
  static constexpr std::size_t kKept = 16;
  std::mutex mutex_;
  std::vector<std::pair<std::string, Url>> entries_;
};

RecentUrls& recent_urls() {
  static RecentUrls urls;
  return urls;
}

}  // namespace

Result<Hop> first_hop(Request request) {
  if (!is_token(request.method)) return Failure{"invalid HTTP method"};
  auto url = recent_urls().parse(request.url);
  if (!url.ok()) return Failure{url.error()};
  for (const auto& header : request.headers) {
    if (!is_token(header.name)) return Failure{"invalid HTTP header name: " + header.name};
    if (!is_sendable_header_value(header.value)) {
      return Failure{"invalid HTTP header value for " + header.name};
    }
  }
  return Hop{std::move(request.method), std::move(url.value()), std::move(request.headers),
             std::move(request.body)};
}

Result<bool> Transfer::configure(const std::string& cookie_header) {
  CURL* handle = easy.get();
  curl_easy_reset(handle);
  head.clear();
  body.clear();
  error.fill('\0');

  HeaderList list;
  const auto append = [&list](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  bool listed = true;
  bool caller_cookie = false;
  for (const auto& header : hop.headers) {
    if (equals_ignoring_case(header.name, "cookie") && !cookie_header.empty()) {
      caller_cookie = true;
      listed = listed && append(header_line({header.name, header.value + "; " + cookie_header}));
    } else {
      listed = listed && append(header_line(header));
    }
  }
  if (!cookie_header.empty() && !caller_cookie)
    listed = listed && append("Cookie: " + cookie_header);
  // libcurl would otherwise label a body as a form, and hold large bodies
  // back for "100 Continue".
  if (hop.body && find_header(hop.headers, "content-type") == nullptr) {
    listed = listed && append("Content-Type:");
  }
  if (find_header(hop.headers, "expect") == nullptr) listed = listed && append("Expect:");
  if (!listed) return Failure{"out of memory"};
  header_list = std::move(list);

  OptionSetter opt(handle);
  opt.set(CURLOPT_PRIVATE, static_cast<void*>(this))
      .set(CURLOPT_URL, hop.url.text.c_str())
      .set(CURLOPT_PROTOCOLS_STR, "http,https")
      .set(CURLOPT_NOSIGNAL, 1L)
      .set(CURLOPT_ACCEPT_ENCODING, "gzip, br")
      .set(CURLOPT_MAXAGE_CONN, kIdleConnectionSeconds)
      .set(CURLOPT_CONNECTTIMEOUT_MS, LONG_MAX)  // 0 would mean libcurl's 300 s default
      .set(CURLOPT_FOLLOWLOCATION, 0L)
      .set(CURLOPT_HTTPHEADER, header_list.get())
      .set(CURLOPT_HEADERFUNCTION, on_header)
      .set(CURLOPT_HEADERDATA, static_cast<void*>(this))
      .set(CURLOPT_WRITEFUNCTION, on_body)
      .set(CURLOPT_WRITEDATA, static_cast<void*>(this))
      .set(CURLOPT_ERRORBUFFER, error.data());
  if (stream) {
    opt.set(CURLOPT_TCP_KEEPALIVE, 1L)
        .set(CURLOPT_TCP_KEEPIDLE, kStreamKeepIdleSeconds)
        .set(CURLOPT_TCP_KEEPINTVL, kStreamKeepIntervalSeconds);
  }
  if (hop.method == "HEAD") {
    opt.set(CURLOPT_NOBODY, 1L);
  } else if (hop.body) {
    opt.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body->size()))
        .set(CURLOPT_POSTFIELDS, hop.body->data());
    if (hop.method != "POST") opt.set(CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.method == "GET") {
    opt.set(CURLOPT_HTTPGET, 1L);
  } else {
    opt.set(CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  if (opt.code() != CURLE_OK) return Failure{curl_easy_strerror(opt.code())};
  return true;
}

std::string Transfer::describe(CURLcode code) const {
  std::string text = curl_easy_strerror(code);
  // configure zeroes the buffer, so a first byte other than NUL means libcurl wrote details for
  // this hop.
  if (error.front() != '\0') {
    text += ": ";
    text += error.data();
  }
  return text;
}

}  // namespace tuvo::http
