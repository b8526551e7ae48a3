#include "commands/host_commands.hpp"

namespace tuvo::commands {

void register_host_commands(bridge::CommandRegistry& registry,
                            const bridge::HostSettings& /*settings*/) {
  registry.add("api_request", [](const nlohmann::json& /*args*/, bridge::Completion done) {
    done.reject("not available yet");
  });
  registry.add("social_login", [](const nlohmann::json& /*args*/, bridge::Completion done) {
    done.reject("not available yet");
  });
}

}  // namespace tuvo::commands
