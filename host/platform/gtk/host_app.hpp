#pragma once

#include <filesystem>

#include "assets/asset_table.hpp"
#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"
#include "platform/gtk/page_messages.hpp"

namespace tuvo::gtk {

struct HostOptions {
  bridge::HostSettings settings;
  // Test build only: lets WebDriver drive the window.
  bool allow_automation = false;
  // Where the host's messages to the page go: attached to the main window's
  // view once it exists. Must outlive the call.
  PageMessages* page_messages = nullptr;
};

// Starts the window system, opens the main window on the built-in interface
// (its website data under `data_folder`) and runs the event loop on this
// thread until the window is closed. Aborts with "error while running tuvo
// desktop: ..." when the window system cannot start. `assets` and `registry`
// must outlive the call.
int run_host(const HostOptions& options, const std::filesystem::path& data_folder,
             const assets::AssetTable& assets, const bridge::CommandRegistry& registry);

}  // namespace tuvo::gtk
