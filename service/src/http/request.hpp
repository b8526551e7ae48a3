#pragma once
// One parsed HTTP request, independent of the HTTP library that read it.
#include <string>
#include <string_view>

#include "http/headers.hpp"

namespace tuvo::http {

enum class Method { Get, Head, Post, Put, Patch, Delete, Options, Other };

Method parse_method(std::string_view text);
std::string_view method_name(Method method);
// True for the methods that change state (POST, PUT, PATCH, DELETE).
bool is_write(Method method);

struct Request {
  Method method = Method::Get;
  std::string method_text;  // as sent, for the access log of unknown methods
  std::string target;       // path and query as sent
  std::string path;         // percent-encoded path without the query
  std::string query;        // text after "?", without it
  Headers headers;
  std::string body;
  std::string remote_address;  // the peer's IP address

  std::optional<std::string_view> header(std::string_view name) const { return headers.get(name); }
};

}  // namespace tuvo::http
