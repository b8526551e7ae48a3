/*
 * Builds a download header that carries the file name twice, once in plain ASCII and once
 * percent-encoded.
 */
#include "http/content_disposition.hpp"

#include <cctype>

namespace tuvo::http {

std::string attachment_disposition(const std::string& filename) {
  std::string ascii, encoded;
  for (unsigned char c : filename) {
    // Works byte by byte: "é" (C3 A9) becomes "__" here and "%C3%A9" below. Replacing quotes and
    // backslashes keeps the quoted string intact.
    ascii += (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace tuvo::http
