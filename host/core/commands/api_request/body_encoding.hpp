#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "http/result.hpp"

namespace tuvo::commands::api {

// How `api_request` hands the response body to the page. Text (the
// default): UTF-8 with U+FFFD for each invalid sequence. Base64: the bytes
// exactly, for downloads (archives, exports) that must arrive intact.
enum class BodyEncoding { Text, Base64 };

// The optional `bodyEncoding` argument: absent, null or "text" is Text,
// "base64" is Base64; anything else is the bridge's argument error.
http::Result<BodyEncoding> body_encoding_from_args(const nlohmann::json& args);

std::string encode_body(const std::string& bytes, BodyEncoding encoding);

}  // namespace tuvo::commands::api
