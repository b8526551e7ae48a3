// The desktop host: one window on the built-in interface, and the host
// commands behind the page's command bridge, on the platform this program is
// built for.
#include <cstdlib>

#include "bridge/command_registry.hpp"
#include "commands/host_commands.hpp"
#include "interface_assets.hpp"
#include "platform/platform.hpp"

#ifndef TUVO_ALLOW_AUTOMATION
#error "TUVO_ALLOW_AUTOMATION must be 0 (release) or 1 (test build)"
#endif

namespace {

tuvo::platform::PlatformOptions platform_options() {
  tuvo::platform::PlatformOptions options{
      {TUVO_PRODUCT_NAME, TUVO_HOST_VERSION, TUVO_APPLICATION_ID, TUVO_SERVICE_ORIGIN},
      TUVO_ALLOW_AUTOMATION != 0};
#if TUVO_ALLOW_AUTOMATION
  // The test build may point the interface at a service started for a test.
  if (const char* origin = std::getenv("TUVO_SERVICE_ORIGIN"); origin != nullptr && *origin) {
    options.settings.service_origin = origin;
  }
  // ... and replace the browser opener with a script that plays the browser.
  if (const char* opener = std::getenv("TUVO_OPEN_COMMAND"); opener != nullptr && *opener) {
    options.open_command = opener;
  }
#endif
  return options;
}

}  // namespace

int main() {
  const auto options = platform_options();
  const auto platform = tuvo::platform::make_platform(options);
  tuvo::bridge::CommandRegistry registry;
  tuvo::commands::register_host_commands(registry, options.settings.service_origin, *platform);
  return platform->run_window(tuvo::assets::generated::interface_assets(), registry);
}
