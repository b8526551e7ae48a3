#include "commands/host_commands.hpp"

#include <memory>
#include <utility>

#include "cookies/jar_file.hpp"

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

void register_host_commands(bridge::CommandRegistry& registry,
                            std::shared_ptr<api::LazyTransport> client,
                            social::SocialLoginOptions sign_in) {
  registry.add("api_request", [client = std::move(client)](const nlohmann::json& args,
                                                           bridge::Completion done) {
    api::run_api_request(*client, args, [done](http::Result<nlohmann::ordered_json> result) {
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

void register_host_commands(bridge::CommandRegistry& registry, const std::string& service_origin,
                            const platform::Platform& platform) {
  auto client = std::make_shared<api::LazyTransport>([&platform] {
    return api::build_transport(platform.data_folder() / cookies::kJarFileName,
                                platform.http_loop());
  });
  social::SocialLoginOptions sign_in;
  sign_in.service_origin = service_origin;
  sign_in.open_browser = [&platform](const std::string& address) {
    return platform.open_in_browser(address);
  };
  sign_in.random_bytes = [&platform](std::span<std::byte> out) { platform.random_bytes(out); };
  register_host_commands(registry, std::move(client), std::move(sign_in));
}

}  // namespace tuvo::commands
