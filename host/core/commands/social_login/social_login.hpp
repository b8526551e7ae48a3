#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "http/result.hpp"

namespace tuvo::commands::social {

// Opens an address in the person's default browser without waiting for it.
// Gives the system's words when the opener cannot be started.
using BrowserOpener = std::function<std::optional<std::string>(const std::string& address)>;

// Fills a buffer with cryptographically secure random bytes.
using RandomBytes = std::function<void(std::span<std::byte>)>;

struct SocialLoginOptions {
  std::string service_origin;  // the handoff page lives at origin + "/desktop-auth"
  BrowserOpener open_browser;  // the platform's, in the program
  RandomBytes random_bytes;    // the platform's, in the program
  std::chrono::milliseconds time_limit = std::chrono::seconds{300};
  std::chrono::milliseconds poll_interval{150};
  std::chrono::milliseconds read_limit = std::chrono::seconds{10};
  std::size_t max_request_line = 1024 * 1024;
};

using SocialLoginDone = std::function<void(http::Result<nlohmann::ordered_json>)>;

// The social_login command: checks the provider, opens a listener on the
// loopback address, sends the browser to the service's handoff page with the
// listener's port and a fresh single-use state value, and waits on a thread
// of its own for the browser to come back with that state and either an
// id_token or an error. Answers {id_token, name} or a rejection text.
void run_social_login(const nlohmann::json& args, const SocialLoginOptions& options,
                      SocialLoginDone done);

// A fresh single-use state value: 32 bytes of `random_bytes`, as 64 hex digits.
std::string random_state(const RandomBytes& random_bytes);

// The handoff address for `provider`, `port` and `state`.
std::string handoff_address(const std::string& service_origin, const std::string& provider,
                            int port, const std::string& state);

}  // namespace tuvo::commands::social
