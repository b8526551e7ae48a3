/*
 * Binds the command names to the functions that run them and passes each result on to a
 * Completion. The overload taking only settings builds the client and the sign-in options, then
 * calls the other one, which does the registering.
 */
#include "commands/host_commands.hpp"

#include <memory>
#include <utility>

namespace tuvo::commands {
namespace {

// Hands a command's outcome to the bridge, keys in the order written.
template <class Json>
void answer(const bridge::Completion& done, http::Result<Json> result) {
  if (!result.ok()) {
    done.reject(result.error());
    return;
  }
  done.resolve(bridge::CommandValue(std::move(result.value())));
}

}  // namespace

void register_host_commands(bridge::CommandRegistry& registry, http::LazyTransport& client,
                            social::SocialLoginOptions sign_in) {
  // The client is captured by reference and must outlive the registered handler; done is copied
  // into the callback, so the answer may come after the handler has returned.
  registry.add("api_request", [&client](const nlohmann::json& args, bridge::Completion done) {
    http::run_api_request(client, args, [done](http::Result<nlohmann::ordered_json> result) {
      answer(done, std::move(result));
    });
  });
  registry.add("social_login", [sign_in = std::move(sign_in)](const nlohmann::json& args,
                                                              bridge::Completion done) {
    social::run_social_login(args, sign_in, [done](http::Result<nlohmann::ordered_json> result) {
      answer(done, std::move(result));
    });
  });
}

// The client is a static local, so the application_id of the first call is the one it keeps. The
// sign-in options are built afresh from the settings on each call.
void register_host_commands(bridge::CommandRegistry& registry,
                            const bridge::HostSettings& settings) {
  // One client for the whole process, built on the first api_request.
  static http::LazyTransport client(
      [application_id = settings.application_id] { return http::build_transport(application_id); });
  social::SocialLoginOptions sign_in;
  sign_in.service_origin = settings.service_origin;
  // An empty open_command leaves the default opener, open_with_xdg_open, in place.
  if (!settings.open_command.empty()) {
    sign_in.open_browser = [program = settings.open_command](const std::string& address) {
      return social::open_with_program(program, address);
    };
  }
  register_host_commands(registry, client, std::move(sign_in));
}

}  // namespace tuvo::commands
