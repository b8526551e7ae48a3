#pragma once
// Diagnostics on the standard error stream, one line each, prefixed with the instant.
// Never pass secrets (passwords, tokens, cookies) to these functions.
#include <string_view>

namespace tuvo {

void log_info(std::string_view message);
void log_error(std::string_view message);

}  // namespace tuvo
