#pragma once

#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"

namespace tuvo::commands {

// Registers the host's two commands, `api_request` and `social_login`.
void register_host_commands(bridge::CommandRegistry& registry,
                            const bridge::HostSettings& settings);

}  // namespace tuvo::commands
