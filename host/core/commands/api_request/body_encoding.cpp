/*
 * Reads which form the page wants a response body in and converts the bytes to it, as lossy UTF-8
 * text or as base64.
 */
#include "commands/api_request/body_encoding.hpp"

#include <openssl/evp.h>

#include "http/utf8_lossy.hpp"

namespace tuvo::commands::api {

http::Result<BodyEncoding> body_encoding_from_args(const nlohmann::json& args) {
  const auto found = args.is_object() ? args.find("bodyEncoding") : args.end();
  // The object test is repeated because found is meaningful only for an object; other args fall
  // back to Text without an error.
  if (!args.is_object() || found == args.end() || found->is_null()) return BodyEncoding::Text;
  if (found->is_string()) {
    const auto& name = found->get_ref<const std::string&>();
    if (name == "text") return BodyEncoding::Text;
    if (name == "base64") return BodyEncoding::Base64;
  }
  return http::Failure{
      "invalid args `bodyEncoding` for command `api_request`: expected \"text\" or \"base64\""};
}

std::string encode_body(const std::string& bytes, BodyEncoding encoding) {
  if (encoding == BodyEncoding::Text) return http::utf8_lossy(bytes);
  // Base64 turns every started group of 3 bytes into 4 characters: 5 bytes give 4 * (7 / 3) = 8.
  // EVP_EncodeBlock also writes a terminating NUL, which lands on the string's own terminator, and
  // its return value leaves that out.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace tuvo::commands::api
