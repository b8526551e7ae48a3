#pragma once

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "http/redirect.hpp"
#include "http/response_head.hpp"
#include "http/result.hpp"

namespace tuvo::http {

// What api_request asks the transport for.
struct Request {
  std::string method;
  std::string url;
  Headers headers;
  std::optional<std::string> body;
};

// The final response after redirects: its body decoded from gzip or brotli
// by libcurl, still raw bytes.
struct Response {
  long status = 0;
  Headers headers;
  std::string body;
};

using ResponseHandler = std::function<void(Result<Response>)>;

// A transfer's handle, for cancelling it.
using TransferId = std::uint64_t;

// What a streamed request is told while its response arrives, on the loop's
// thread: the final response's status and headers (after any redirects),
// then each piece of a 2xx body as it comes in, decoded. The body of any
// other status is collected and handed to the done handler as usual; a 2xx
// body reaches the done handler empty.
struct StreamHandlers {
  std::function<void(long status, const Headers& headers)> on_head;
  std::function<void(std::string_view piece)> on_piece;
};

// A streamed transfer's state shared with the engine: what has arrived but
// not been handed on yet, and whether it was cancelled.
struct StreamState {
  StreamHandlers handlers;
  bool cancelled = false;
  bool head_told = false;
  // Set by the header callback at the end of the final response's head.
  bool head_ready = false;
  long status = 0;
  std::string pieces;
};

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// One request in flight: the hop being sent, what came back so far, and
// whom to tell at the end. Owns its easy handle while it is in flight.
struct Transfer {
  Hop hop;
  int redirects = 0;
  ResponseHandler done;
  TransferId id = 0;
  // Set for a streamed request.
  std::shared_ptr<StreamState> stream;

  EasyHandle easy;
  HeaderList header_list;
  ResponseHead head;
  std::string body;
  std::array<char, CURL_ERROR_SIZE> error{};

  // Sets every option of `easy` for the current hop, with the jar's
  // `cookie_header` (may be empty). A streamed transfer also keeps its idle
  // connection probed (TCP keep-alive), so a peer that vanished ends it.
  // Fails with libcurl's words.
  Result<bool> configure(const std::string& cookie_header);

  // libcurl's description of a failed transfer.
  [[nodiscard]] std::string describe(CURLcode code) const;
};

// Checks what can be checked before anything is sent: method, URL, headers.
Result<Hop> first_hop(Request request);

}  // namespace tuvo::http
