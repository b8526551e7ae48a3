// libFuzzer target: raw bytes as they would arrive on a connection, through the HTTP/1.1 request
// parser (Boost.Beast, with the server's limits), then through everything the service does with a
// request before a handler runs and with a JSON body inside one: method, path segments and their
// decoding, route matching, the query, cookies, the cross-site write check, the nesting bound and
// the JSON parse, typed field reads, and writing the document back out.
//
// Built with clang by scripts/fuzz (`make test` runs it for seconds, `make bench` for minutes).
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "api_core/json_fields.hpp"
#include "http/api_error.hpp"
#include "http/cookies.hpp"
#include "http/cross_site.hpp"
#include "http/request.hpp"
#include "http/route_table.hpp"
#include "http/url.hpp"
#include "util/bounded_json.hpp"

namespace {

namespace bhttp = boost::beast::http;
using namespace tuvo;

const http::RouteTable<int>& routes() {
  static const auto table = [] {
    http::RouteTable<int> t;
    int n = 0;
    for (const char* p :
         {"/tasks", "/tasks/tree", "/tasks/:id", "/tasks/:id/subtasks", "/lists/:id",
          "/lists/:id/view-state", "/preferences/:key", "/auth/oauth/:provider", "/health"}) {
      t.add(http::Method::Get, p, n++);
      t.add(http::Method::Post, p, n++);
    }
    return t;
  }();
  return table;
}

void use_json_body(const std::string& body) {
  auto parsed = parse_bounded_json(body);
  if (!parsed.value) return;
  const auto& doc = *parsed.value;
  // Writing out and copying recurse per level: safe only because the depth is bounded.
  (void)doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const nlohmann::json copy = doc;
  (void)(copy == doc);
  if (!doc.is_object()) return;
  for (const char* field : {"name", "title", "value", "listId", "goalId", "completed"}) {
    try {
      (void)api::optional_string(doc, field);
    } catch (const http::ApiError&) {
    }
    try {
      (void)api::nullable_string(doc, field);
    } catch (const http::ApiError&) {
    }
    try {
      (void)api::optional_bool(doc, field);
    } catch (const http::ApiError&) {
    }
  }
}

void use_request(bhttp::request<bhttp::string_body>& message) {
  http::Request request;
  request.method = http::parse_method(std::string_view(message.method_string()));
  request.target = std::string(message.target());
  const auto q = request.target.find('?');
  request.path = request.target.substr(0, q);
  if (q != std::string::npos) request.query = request.target.substr(q + 1);
  for (const auto& field : message) {
    request.headers.add(std::string(field.name_string()), std::string(field.value()));
  }
  request.body = std::move(message.body());

  for (const auto segment : http::split_path(request.path)) (void)http::percent_decode(segment);
  (void)routes().match(request.method, request.path);
  for (const auto& [k, v] : http::parse_query(request.query)) (void)k, (void)v;
  if (const auto cookie = request.header("cookie")) {
    (void)http::cookie_value(*cookie, "tuvo_session");
  }
  if (const auto origin = request.header("origin")) (void)http::canonical_origin(*origin);
  (void)http::check_write_source(request, "http://127.0.0.1:8787");
  use_json_body(request.body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Raw body text straight into the JSON handling as well, so the body path is explored without
  // the parser having to find a valid head first.
  const std::string text(reinterpret_cast<const char*>(data), size);
  use_json_body(text);

  // Requests one after another on one "connection", as keep-alive delivers them.
  boost::beast::flat_buffer buffer;
  buffer.commit(boost::asio::buffer_copy(buffer.prepare(size), boost::asio::buffer(data, size)));
  for (int i = 0; i < 8 && buffer.size() > 0; ++i) {
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(16 * 1024);
    parser.body_limit(1024 * 1024);
    parser.eager(true);
    boost::beast::error_code ec;
    const auto used = parser.put(buffer.data(), ec);
    if (ec && ec != bhttp::error::need_more) return 0;
    buffer.consume(used);
    if (ec == bhttp::error::need_more) {
      parser.put_eof(ec);
      if (ec || !parser.is_done()) return 0;
    }
    if (!parser.is_done()) return 0;
    auto message = parser.release();
    use_request(message);
  }
  return 0;
}
