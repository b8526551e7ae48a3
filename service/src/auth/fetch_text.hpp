#pragma once
// Reads a small text document from a file path or an http(s) URL (key sets). Blocking.
#include <string>

namespace tuvo::auth {

// Throws std::runtime_error naming the source on failure.
std::string fetch_text(const std::string& source);

}  // namespace tuvo::auth
