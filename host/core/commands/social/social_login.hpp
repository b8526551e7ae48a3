#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/social/browser.hpp"
#include "http/result.hpp"

namespace tuvo::commands::social {

struct SocialLoginOptions {
  std::string service_origin;  // the handoff page lives at origin + "/desktop-auth"
  BrowserOpener open_browser = open_with_xdg_open;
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

// The handoff address for `provider`, `port` and `state`.
std::string handoff_address(const std::string& service_origin, const std::string& provider,
                            int port, const std::string& state);

}  // namespace tuvo::commands::social
