/*
 * Connects the host's commands to the registry, adapting each one's callback to the bridge's
 * Completion. The overload taking a platform builds the shared client and the sign-in options from
 * it, then passes them to the other two functions, which work with whatever they are given.
 * Requests and the event stream thus use one client and one cookie jar. Nothing is opened or sent
 * during registration; the work starts when a command is dispatched.
 */
#include "commands/host_commands.hpp"

#include <memory>
#include <utility>

#include "cookies/jar_file.hpp"

namespace tuvo::commands {
namespace {

// Hands a command's outcome to the bridge, keys in the order written.
template <class Json>
void answer(const bridge::Completion& done, http::Result<Json> result) {
  // Both api_request and social_login end here, so a failure's text reaches the page as the
  // rejection string unchanged.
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
  // The registered lambda owns a share of the client, which therefore lives as long as the
  // registry keeps the command.
  registry.add("api_request", [client = std::move(client)](const nlohmann::json& args,
                                                           bridge::Completion done) {
    // done is captured by copy, so the reply channel stays open while the request runs, after this
    // lambda has returned.
    api::run_api_request(*client, args, [done](http::Result<nlohmann::ordered_json> result) {
      answer(done, std::move(result));
    });
  });
  registry.add("social_login", [sign_in = std::move(sign_in)](const nlohmann::json& args,
                                                              bridge::Completion done) {
    // sign_in is kept inside the registered command, so every sign-in starts from the same
    // options.
    social::run_social_login(args, sign_in, [done](http::Result<nlohmann::ordered_json> result) {
      answer(done, std::move(result));
    });
  });
}

void register_event_stream_commands(bridge::CommandRegistry& registry,
                                    std::shared_ptr<api::LazyTransport> client,
                                    events::PagePost post) {
  // Both commands must share this one object: it holds the current stream, and close could not
  // find what open started if each had its own.
  auto streams = std::make_shared<events::EventStreams>(std::move(client), std::move(post));
  registry.add("event_stream_open", [streams](const nlohmann::json& args, bridge::Completion done) {
    streams->open(args, done);
  });
  registry.add("event_stream_close",
               [streams](const nlohmann::json& args, bridge::Completion done) {
                 streams->close(args, done);
               });
}

void register_host_commands(bridge::CommandRegistry& registry, const std::string& service_origin,
                            const platform::Platform& platform) {
  // The factory runs on the first get(), perhaps long after this function returns, so the data
  // folder and the loop are asked for only then. It keeps just a reference to the platform, as do
  // the lambdas below.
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
  // The client is copied here and moved in the next call, since both registrations need a share of
  // it.
  register_host_commands(registry, client, std::move(sign_in));
  register_event_stream_commands(registry, std::move(client),
                                 [&platform](std::string channel, std::string message) {
                                   platform.post_to_page(std::move(channel), std::move(message));
                                 });
}

}  // namespace tuvo::commands
