/*
 * Makes HTTP requests through libcurl and turns failures into FetchError. fetch_outside normalises
 * the address, calls fetch_once for each hop and checks every redirect target anew; post_json
 * makes a single request without following redirects. Both give libcurl a Transfer that its
 * callbacks fill in while curl_easy_perform runs, so its results are read only afterwards. In
 * fetch_once the socket callback applies the address policy to the address being connected to,
 * which covers host names as well as literals.
 */
#include "net/outbound_fetch.hpp"

#include <curl/curl.h>
#include <sys/socket.h>

#include <memory>

#include "util/text.hpp"

namespace tuvo::net {

namespace {

constexpr const char* kUserAgent = "Tuvo calendar reader";
constexpr long kLowSpeedBytes = 64;    // bytes per second ...
constexpr long kLowSpeedSeconds = 10;  // ... for this long ends the transfer

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// curl_slist_append copies the line. When it fails, the old list stays intact and the unique_ptr
// still owns it.
void append(Slist& list, const std::string& line) {
  curl_slist* next = curl_slist_append(list.get(), line.c_str());
  if (next == nullptr) throw FetchError(FetchFailure::Network, "Out of memory.");
  (void)list.release();
  // After the first line, next is the old head again, so ownership is released first; reset alone
  // would free the very list it was given.
  list.reset(next);
}

std::string url_part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

// What the transfer collects besides the status.
struct Transfer {
  std::string body;
  std::size_t max_bytes = 0;
  bool too_large = false;
  Validators validators;
  const AddressPolicy* policy = nullptr;
  bool refused = false;
  // Points at the caller's function, which must live until the transfer ends.
  const std::function<bool()>* cancelled = nullptr;
};

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  // A non-zero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK. A null pointer
  // or an empty function means the transfer can't be cancelled.
  return t->cancelled != nullptr && *t->cancelled && (*t->cancelled)() ? 1 : 0;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // With max_bytes 100 and 90 bytes held, 10 more fit and 11 don't. Returning less than n makes
  // libcurl end with a write error, so too_large records the real reason.
  if (t->body.size() + n > t->max_bytes) {
    t->too_large = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  const std::string_view line(data, n);
  const auto colon = line.find(':');
  // Status lines and the blank line that ends the headers have no colon. Returning n tells libcurl
  // the line was taken; another count would end the transfer.
  if (colon == std::string_view::npos) return n;
  const auto name = to_lower_ascii(std::string(trim(line.substr(0, colon))));
  const auto value = std::string(trim(line.substr(colon + 1)));
  // Quotes and a W/ prefix stay in the value, so it can go back unchanged in If-None-Match.
  if (name == "etag" && !value.empty()) t->validators.etag = value;
  if (name == "last-modified" && !value.empty()) t->validators.last_modified = value;
  return n;
}

// Called for every socket libcurl is about to connect with, after name resolution: the one place
// the address policy is enforced.
curl_socket_t open_checked_socket(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  if (purpose != CURLSOCKTYPE_IPCXN || !may_connect(&address->addr, address->addrlen, *t->policy)) {
    // The flag outlasts the attempt: if a host has several addresses and libcurl goes on to
    // another one, fetch_once still refuses the whole fetch.
    t->refused = true;
    return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

[[noreturn]] void refused() {
  throw FetchError(FetchFailure::RefusedAddress,
                   "That address points to a private or local network, which Tuvo doesn't read "
                   "from.");
}

struct Hop {
  long status = 0;
  std::string redirect;  // absolute, for a 3xx with a Location
  Transfer transfer;
};

Hop fetch_once(const std::string& url, const Validators& since, const FetchOptions& options) {
  Easy curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw FetchError(FetchFailure::Network, "Couldn't start the download.");
  Hop hop;
  hop.transfer.max_bytes = options.limits.max_bytes;
  hop.transfer.policy = &options.policy;
  CURL* c = curl.get();
  Slist headers;
  if (since.etag) append(headers, "If-None-Match: " + *since.etag);
  if (since.last_modified) append(headers, "If-Modified-Since: " + *since.last_modified);
  append(headers, "Accept: text/calendar, text/plain;q=0.8, */*;q=0.5");
  Slist resolve;
  for (const auto& entry : options.resolve) append(resolve, entry);

  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are left to fetch_outside, which counts them and passes each target through
  // normalise_outside_url.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");  // never through a proxy of the environment
  // Keeps libcurl from using signals for timeouts, which isn't sound in a process with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options.limits.connect_timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.limits.total_timeout.count()));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // Stops an answer whose declared length is over the limit; on_body covers one that declares
  // none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.limits.max_bytes));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  // libcurl keeps the pointer and doesn't copy the list, so headers, like resolve, must live until
  // the transfer is done.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (resolve) curl_easy_setopt(c, CURLOPT_RESOLVE, resolve.get());
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, open_checked_socket);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &hop.transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &hop.transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &hop.transfer);
  hop.transfer.cancelled = &options.cancelled;
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &hop.transfer);

  const CURLcode rc = curl_easy_perform(c);
  // Checked before rc, which would only show a failed connection.
  if (hop.transfer.refused) refused();
  // Also ahead of the general cases: a stop by on_body arrives as a write error.
  if (hop.transfer.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
    throw FetchError(FetchFailure::TooLarge, "The calendar is larger than Tuvo reads.");
  }
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    throw FetchError(FetchFailure::Network, "The download was stopped.");
  }
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    throw FetchError(FetchFailure::Timeout, "The address took too long to answer.");
  }
  if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
    throw FetchError(FetchFailure::BadAddress, "Only http and https addresses can be read.");
  }
  if (rc == CURLE_COULDNT_RESOLVE_HOST) {
    throw FetchError(FetchFailure::Network, "The address's host name couldn't be found.");
  }
  if (rc != CURLE_OK) {
    throw FetchError(FetchFailure::Network,
                     std::string("Couldn't reach the address (") + curl_easy_strerror(rc) + ").");
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &hop.status);
  // 304 answers the conditional headers and isn't a redirect. A 3xx without a Location leaves
  // redirect empty, and fetch_outside reports it as a status error.
  if (hop.status >= 300 && hop.status < 400 && hop.status != 304) {
    char* location = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
    // The text belongs to the curl handle, which is freed on return, so it is copied. libcurl has
    // already resolved a relative Location against the request's address.
    if (location != nullptr) hop.redirect = location;
  }
  return hop;
}

// A transfer's outcome other than an answer, as the error the caller sees.
void throw_transport(CURLcode rc, bool too_large, const char* what) {
  // Returns normally only for CURLE_OK with too_large unset; post_json relies on that before it
  // reads the status.
  if (too_large || rc == CURLE_FILESIZE_EXCEEDED) {
    throw FetchError(FetchFailure::TooLarge, std::string("The ") + what + " answer is too large.");
  }
  if (rc == CURLE_ABORTED_BY_CALLBACK) throw FetchError(FetchFailure::Network, "Stopped.");
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    throw FetchError(FetchFailure::Timeout, std::string("The ") + what + " took too long.");
  }
  if (rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_URL_MALFORMAT) {
    throw FetchError(FetchFailure::BadAddress, "Only http and https addresses can be used.");
  }
  if (rc != CURLE_OK) {
    throw FetchError(FetchFailure::Network, std::string("Couldn't reach the ") + what + " (" +
                                                curl_easy_strerror(rc) + ").");
  }
}

}  // namespace

PostAnswer post_json(const JsonPost& request, const FetchLimits& limits,
                     const std::function<bool()>& cancelled) {
  Easy curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw FetchError(FetchFailure::Network, "Couldn't start the request.");
  CURL* c = curl.get();
  Transfer transfer;
  // policy stays null, as open_checked_socket isn't installed here; that callback dereferences it.
  transfer.max_bytes = limits.max_bytes;
  transfer.cancelled = &cancelled;
  Slist headers;
  append(headers, "Content-Type: application/json");
  append(headers, "Accept: application/json");
  for (const auto& line : request.headers) append(headers, line);

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A 3xx reaches the caller as the answer's status.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout.count()));
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Tuvo assistant");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl doesn't copy the body, so it must stay alive until the transfer ends. The size is
  // given apart because the data may hold NUL bytes.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode rc = curl_easy_perform(c);
  throw_transport(rc, transfer.too_large, "model server");
  // Any final HTTP status counts as an answer here, 500 included; it doesn't throw.
  PostAnswer answer;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(transfer.body);
  return answer;
}

bool FetchError::transient() const {
  switch (failure_) {
    case FetchFailure::Network:
    case FetchFailure::Timeout:
      return true;
    case FetchFailure::HttpStatus:
      // So 503 and 429 count as transient and 404 doesn't.
      return status_ >= 500 || status_ == 429 || status_ == 408;
    default:
      return false;
  }
}

std::string normalise_outside_url(std::string_view text, const AddressPolicy& policy) {
  std::string url(trim(text));
  if (starts_with_icase(url, "webcal://")) url = "https://" + url.substr(9);
  if (!starts_with_icase(url, "http://") && !starts_with_icase(url, "https://")) {
    throw FetchError(FetchFailure::BadAddress,
                     "Use an http or https address (webcal addresses work too).");
  }
  Url parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    throw FetchError(FetchFailure::BadAddress, "That address can't be read.");
  }
  const std::string host = url_part(parsed.get(), CURLUPART_HOST);
  if (host.empty()) throw FetchError(FetchFailure::BadAddress, "That address has no host.");
  // Refuses a literal before any connection is tried. A host name passes here and is judged by
  // open_checked_socket once it is resolved.
  if (const auto literal = literal_address(host); literal && !may_connect(*literal, policy)) {
    refused();
  }
  return url_part(parsed.get(), CURLUPART_URL);
}

FetchResult fetch_outside(const std::string& url, const Validators& since,
                          const FetchOptions& options) {
  std::string next = normalise_outside_url(url, options.policy);
  for (int hops = 0;; ++hops) {
    Hop hop = fetch_once(next, since, options);
    if (!hop.redirect.empty()) {
      // With max_redirects 3, hops 0 to 2 may redirect and a redirect on the fourth request
      // throws. Each request has its own time and size limits.
      if (hops >= options.limits.max_redirects) {
        throw FetchError(FetchFailure::TooManyRedirects, "The address redirects too many times.");
      }
      next = normalise_outside_url(hop.redirect, options.policy);
      continue;
    }
    FetchResult result;
    if (hop.status == 304) {
      result.not_modified = true;
      // A 304 has no body, and its headers may leave out validators, so the old ones are carried
      // over and a new ETag replaces the old.
      result.validators = since;
      if (hop.transfer.validators.etag) result.validators.etag = hop.transfer.validators.etag;
      return result;
    }
    if (hop.status < 200 || hop.status >= 300) {
      throw FetchError(FetchFailure::HttpStatus,
                       "The address answered with status " + std::to_string(hop.status) + ".",
                       hop.status);
    }
    result.body = std::move(hop.transfer.body);
    result.validators = std::move(hop.transfer.validators);
    return result;
  }
}

}  // namespace tuvo::net
