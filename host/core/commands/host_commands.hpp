#pragma once

#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"
#include "commands/social/social_login.hpp"
#include "http/api_request.hpp"

namespace tuvo::commands {

// Registers the host's two commands, `api_request` and `social_login`: the
// process's shared HTTP client (built on the first request, its cookie jar in
// the application's data directory) and sign-in through the default browser
// against the service origin in `settings`.
void register_host_commands(bridge::CommandRegistry& registry,
                            const bridge::HostSettings& settings);

// The same with the client and the sign-in options given, for tests.
void register_host_commands(bridge::CommandRegistry& registry, http::LazyTransport& client,
                            social::SocialLoginOptions sign_in);

}  // namespace tuvo::commands
