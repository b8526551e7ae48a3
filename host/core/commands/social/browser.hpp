#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tuvo::commands::social {

// Opens an address in the user's default browser without waiting for it.
// Gives the operating system's words when the opener cannot be started.
using BrowserOpener = std::function<std::optional<std::string>(const std::string& address)>;

// Starts `program address` (found on PATH when it has no slash) and reaps it in
// the background.
std::optional<std::string> open_with_program(const std::string& program,
                                             const std::string& address);

// Starts `xdg-open address` and reaps it in the background.
std::optional<std::string> open_with_xdg_open(const std::string& address);

// 32 random bytes from the kernel, as 64 hex digits.
std::string random_state();

}  // namespace tuvo::commands::social
