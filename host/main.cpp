// The desktop host: one window on the built-in interface, and the host
// commands behind the page's command bridge.
#include <cstdlib>

#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"
#include "commands/host_commands.hpp"
#include "interface_assets.hpp"
#include "platform/gtk/host_app.hpp"

#ifndef TUVO_ALLOW_AUTOMATION
#error "TUVO_ALLOW_AUTOMATION must be 0 (release) or 1 (test build)"
#endif

namespace {

tuvo::bridge::HostSettings build_settings() {
  tuvo::bridge::HostSettings settings{TUVO_PRODUCT_NAME, TUVO_HOST_VERSION, TUVO_APPLICATION_ID,
                                      TUVO_SERVICE_ORIGIN};
#if TUVO_ALLOW_AUTOMATION
  // The test build may point the interface at a service started for a test.
  if (const char* origin = std::getenv("TUVO_SERVICE_ORIGIN"); origin != nullptr && *origin) {
    settings.service_origin = origin;
  }
  // ... and replace the browser opener of social sign-in with a script that plays the browser.
  if (const char* opener = std::getenv("TUVO_OPEN_COMMAND"); opener != nullptr && *opener) {
    settings.open_command = opener;
  }
#endif
  return settings;
}

}  // namespace

int main() {
  tuvo::gtk::HostOptions options{build_settings(), TUVO_ALLOW_AUTOMATION != 0};
  tuvo::bridge::CommandRegistry registry;
  tuvo::commands::register_host_commands(registry, options.settings);
  return tuvo::gtk::run_host(options, tuvo::assets::generated::interface_assets(), registry);
}
