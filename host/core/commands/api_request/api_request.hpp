#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "commands/api_request/body_encoding.hpp"
#include "http/transport.hpp"

namespace tuvo::commands::api {

using http::Failure;
using http::Request;
using http::Response;
using http::Result;
using http::Transport;

// The `api_request` arguments {method, url, headers, body} as a Request, or
// the bridge's argument error naming the argument and the command.
Result<Request> api_request_from_args(const nlohmann::json& args);

// {status, headers, body} in that order: headers filtered for the page,
// body read as UTF-8 with U+FFFD for each invalid sequence (or, asked for,
// as base64: body_encoding.hpp).
nlohmann::ordered_json api_result_json(const Response& response,
                                       BodyEncoding encoding = BodyEncoding::Text);

// The shared client, built on first use. Racing first callers wait for the
// one that builds it. A client that cannot be built ends the process with
// "build http client".
class LazyTransport {
 public:
  using Factory = std::function<std::unique_ptr<Transport>()>;
  explicit LazyTransport(Factory factory);

  Transport& get();

 private:
  Factory factory_;
  std::once_flag once_;
  std::unique_ptr<Transport> transport_;
};

// The client api_request uses, its cookie jar persisted in `jar_file` (whose
// folder exists), on `loop` (none: on a loop of its own).
std::unique_ptr<Transport> build_transport(const std::filesystem::path& jar_file,
                                           http::Reactor* loop = nullptr);

using ApiRequestDone = std::function<void(Result<nlohmann::ordered_json>)>;

// The api_request command: checks the arguments (and the optional
// `bodyEncoding`), hands the request to the shared client and answers with
// api_result_json or a rejection text.
void run_api_request(LazyTransport& client, const nlohmann::json& args, ApiRequestDone done);

}  // namespace tuvo::commands::api
