#pragma once

#include "bridge/command_registry.hpp"
#include "commands/api_request/api_request.hpp"
#include "commands/event_stream/event_stream.hpp"
#include "commands/social_login/social_login.hpp"
#include "platform/platform.hpp"

namespace tuvo::commands {

// Registers the host's commands: `api_request` and `social_login` — one HTTP
// client for the registry (built on the first request, its cookie jar in the
// platform's data folder) and sign-in through the platform's browser against
// `service_origin` — and beside them the event stream's `event_stream_open`
// and `event_stream_close` on that same client, its messages posted to the
// platform's page. `platform` must outlive the registry.
void register_host_commands(bridge::CommandRegistry& registry, const std::string& service_origin,
                            const platform::Platform& platform);

// The two commands with the client and the sign-in options given.
void register_host_commands(bridge::CommandRegistry& registry,
                            std::shared_ptr<api::LazyTransport> client,
                            social::SocialLoginOptions sign_in);

// The event stream's commands on `client`, their messages handed to `post`.
void register_event_stream_commands(bridge::CommandRegistry& registry,
                                    std::shared_ptr<api::LazyTransport> client,
                                    events::PagePost post);

}  // namespace tuvo::commands
