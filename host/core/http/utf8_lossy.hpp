#pragma once

#include <string>
#include <string_view>

namespace tuvo::http {

// Reads `bytes` as UTF-8 and replaces each invalid sequence (each maximal
// ill-formed subpart, as the WHATWG decoder does) with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace tuvo::http
