/*
 * Translates between method text and the Method enum, and tells which methods count as writes.
 */
#include "http/request.hpp"

namespace tuvo::http {

// The comparison is exact, as HTTP methods are case-sensitive: "get" becomes Other. That loses the
// text, which is why Request also has method_text.
Method parse_method(std::string_view text) {
  if (text == "GET") return Method::Get;
  if (text == "HEAD") return Method::Head;
  if (text == "POST") return Method::Post;
  if (text == "PUT") return Method::Put;
  if (text == "PATCH") return Method::Patch;
  if (text == "DELETE") return Method::Delete;
  if (text == "OPTIONS") return Method::Options;
  return Method::Other;
}

std::string_view method_name(Method method) {
  switch (method) {
    case Method::Get:
      return "GET";
    case Method::Head:
      return "HEAD";
    case Method::Post:
      return "POST";
    case Method::Put:
      return "PUT";
    case Method::Patch:
      return "PATCH";
    case Method::Delete:
      return "DELETE";
    case Method::Options:
      return "OPTIONS";
    // There is no default label, so a compiler can warn when a new enumerator has no case here.
    case Method::Other:
      break;
  }
  return "OTHER";
}

bool is_write(Method method) {
  return method == Method::Post || method == Method::Put || method == Method::Patch ||
         method == Method::Delete;
}

}  // namespace tuvo::http
