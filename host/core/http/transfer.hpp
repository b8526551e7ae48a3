#pragma once

#include <curl/curl.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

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

  EasyHandle easy;
  HeaderList header_list;
  ResponseHead head;
  std::string body;
  std::array<char, CURL_ERROR_SIZE> error{};

  // Sets every option of `easy` for the current hop, with the jar's
  // `cookie_header` (may be empty). Fails with libcurl's words.
  Result<bool> configure(const std::string& cookie_header);

  // libcurl's description of a failed transfer.
  [[nodiscard]] std::string describe(CURLcode code) const;
};

// Checks what can be checked before anything is sent: method, URL, headers.
Result<Hop> first_hop(Request request);

}  // namespace tuvo::http
