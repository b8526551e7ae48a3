/*
 * Carries out one HTTP request for the page: the JSON arguments become a Request, a shared client
 * sends it, and the response goes back as JSON. run_api_request checks everything before it
 * touches the client, so rejected arguments never cause the client to be built. Each path through
 * it ends in one call of the done callback, either directly or from the transport's completion.
 */
#include "commands/api_request/api_request.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "cookies/cookie_store.hpp"

namespace tuvo::commands::api {
namespace {

Failure argument_error(std::string_view name, std::string_view problem) {
  return Failure{"invalid args `" + std::string(name) +
                 "` for command `api_request`: " + std::string(problem)};
}

[[noreturn]] void abort_with(const std::string& message) {
  // Flushed by hand, since abort() need not flush open streams and the message would be the only
  // trace of the cause.
  std::fprintf(stderr, "build http client: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

Result<Request> api_request_from_args(const nlohmann::json& args) {
  if (!args.is_object()) return argument_error("method", "expected an object of arguments");
  Request request;
  // Method is checked before url, so when both are missing the error names method.
  for (const char* name : {"method", "url"}) {
    const auto found = args.find(name);
    if (found == args.end()) {
      return argument_error(name, "command api_request missing required key " + std::string(name));
    }
    if (!found->is_string()) return argument_error(name, "expected a string");
    (std::string_view(name) == "method" ? request.method : request.url) = found->get<std::string>();
  }
  const auto headers = args.find("headers");
  if (headers == args.end()) {
    return argument_error("headers", "command api_request missing required key headers");
  }
  if (!headers->is_object()) return argument_error("headers", "expected a map of strings");
  // nlohmann::json keeps object keys sorted, so the headers are added in key order, not in the
  // order the page wrote them. Names differing only in case are separate keys and both get
  // through.
  for (const auto& [name, value] : headers->items()) {
    if (!value.is_string()) return argument_error("headers", "expected a map of strings");
    request.headers.push_back(http::Header{name, value.get<std::string>()});
  }
  const auto body = args.find("body");
  // An absent or null body leaves the optional unset, while an empty string sets it to an empty
  // body.
  if (body != args.end() && !body->is_null()) {
    if (!body->is_string()) return argument_error("body", "expected a string or null");
    request.body = body->get<std::string>();
  }
  return request;
}

nlohmann::ordered_json api_result_json(const Response& response, BodyEncoding encoding) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  // Assigning by name means that if two entries share a name, the later value replaces the earlier
  // one.
  for (const auto& header : http::page_headers(response.headers))
    headers[header.name] = header.value;
  nlohmann::ordered_json result;
  result["status"] = response.status;
  result["headers"] = std::move(headers);
  result["body"] = encode_body(response.body, encoding);
  return result;
}

LazyTransport::LazyTransport(Factory factory) : factory_(std::move(factory)) {}

Transport& LazyTransport::get() {
  // An exception leaving this lambda would leave the flag unset and let the next caller try again;
  // ending the process instead makes a std::exception from the factory final.
  std::call_once(once_, [this] {
    try {
      transport_ = factory_();
    } catch (const std::exception& e) {
      abort_with(e.what());
    }
    if (!transport_) abort_with("no client");
  });
  return *transport_;
}

std::unique_ptr<Transport> build_transport(const std::filesystem::path& jar_file,
                                           http::Reactor* loop) {
  auto jar = cookies::CookieStore::open(jar_file);
  // With no loop given, the transport gets only the jar; otherwise it is handed the caller's loop
  // by reference.
  if (loop == nullptr) return std::make_unique<Transport>(std::move(jar));
  return std::make_unique<Transport>(std::move(jar), *loop);
}

void run_api_request(LazyTransport& client, const nlohmann::json& args, ApiRequestDone done) {
  auto request = api_request_from_args(args);
  if (!request.ok()) {
    done(Failure{request.error()});
    return;
  }
  // This comes before the encoding check, so a bad method is the error reported when both are
  // wrong.
  if (!http::is_token(request.value().method)) {
    done(Failure{"invalid HTTP method"});
    return;
  }
  const auto encoding = body_encoding_from_args(args);
  if (!encoding.ok()) {
    done(Failure{encoding.error()});
    return;
  }
  // The callback owns done and a copy of the encoding, because args is only a reference and may be
  // gone when the response arrives. An HTTP error status such as 404 is still a response and is
  // answered as a result, not a rejection.
  client.get().submit(
      std::move(request.value()),
      [done = std::move(done), encoding = encoding.value()](Result<Response> response) {
        if (!response.ok()) {
          done(Failure{response.error()});
          return;
        }
        done(api_result_json(response.value(), encoding));
      });
}

}  // namespace tuvo::commands::api
