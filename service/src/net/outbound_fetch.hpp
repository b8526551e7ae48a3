#pragma once
// Fetching an address a user gave the service (a published calendar feed), safely:
//
// - http and https only, on every hop; redirects are followed here, at most `max_redirects`,
//   each one checked like the first;
// - every connection is checked on the address it is about to be opened to (AddressPolicy), so
//   neither the address itself nor a name resolving into a private network, nor a redirect to
//   one, is ever connected to; proxies from the environment are not used;
// - bounded: connect and total time limits, a maximum body size, a minimum transfer speed;
// - conditional: the caller's validators (ETag, Last-Modified) are sent and a 304 answers
//   `not_modified`.
//
// Errors carry a message fit to show the user and never the address, which may be a secret.
// Blocking: call it from a worker or a background thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/address_policy.hpp"

namespace tuvo::net {

struct FetchLimits {
  std::size_t max_bytes = 8 * 1024 * 1024;
  std::chrono::milliseconds connect_timeout{5000};
  std::chrono::milliseconds total_timeout{20000};
  int max_redirects = 3;
};

struct FetchOptions {
  AddressPolicy policy;
  FetchLimits limits;
  // Host name pinnings in libcurl's CURLOPT_RESOLVE form ("name:port:address"); tests use them to
  // make a name resolve to a chosen address without a name server.
  std::vector<std::string> resolve;
  // Asked during the transfer; true ends it (shutdown).
  std::function<bool()> cancelled;
};

struct Validators {
  std::optional<std::string> etag;
  std::optional<std::string> last_modified;
};

struct FetchResult {
  bool not_modified = false;  // 304: the caller's copy is current
  std::string body;
  Validators validators;  // as the answer gave them (kept from the request on a 304)
};

enum class FetchFailure {
  BadAddress,      // not an http(s) address, or unreadable
  RefusedAddress,  // resolves or redirects to an address the policy refuses
  Network,         // name not found, connection failed, TLS failed
  Timeout,
  TooLarge,
  HttpStatus,  // an answer other than 2xx / 304
  TooManyRedirects,
};

class FetchError : public std::runtime_error {
 public:
  FetchError(FetchFailure failure, const std::string& message, long status = 0)
      : std::runtime_error(message), failure_(failure), status_(status) {}
  FetchFailure failure() const { return failure_; }
  long status() const { return status_; }
  // Whether trying again later may help (network trouble, timeouts, 5xx and 429 answers).
  bool transient() const;

 private:
  FetchFailure failure_;
  long status_;
};

// A user's address in the form fetched: trimmed, "webcal://" read as "https://". Throws
// FetchError (BadAddress) for anything but an absolute http(s) address with a host, and
// (RefusedAddress) for a host that is an IP literal the policy refuses.
std::string normalise_outside_url(std::string_view text, const AddressPolicy& policy);

FetchResult fetch_outside(const std::string& url, const Validators& since,
                          const FetchOptions& options);

// A JSON request to a server the operator configured (the assistant's model server), which may
// well be on this machine or the local network: no address policy applies, so never pass an
// address a user gave. POST, http and https only, no redirects, no proxies of the environment,
// bounded by `limits` (and `cancelled`). Any status is answered; transport failures throw
// FetchError (Timeout, Network, TooLarge, BadAddress). Header values (a key) are never logged.
struct JsonPost {
  std::string url;
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
};
struct PostAnswer {
  long status = 0;
  std::string body;
};
PostAnswer post_json(const JsonPost& request, const FetchLimits& limits,
                     const std::function<bool()>& cancelled = {});

}  // namespace tuvo::net
