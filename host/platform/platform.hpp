#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "assets/asset_table.hpp"
#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"
#include "http/reactor.hpp"

namespace tuvo::platform {

// What the host takes from the system it runs on. The core reaches the system
// only through this; each windowing system implements it in a folder of its
// own under platform/ (gtk/ today), and the build links exactly one of them.
// Every member but run_window may be called from any thread.
class Platform {
 public:
  Platform() = default;
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  Platform(Platform&&) = delete;
  Platform& operator=(Platform&&) = delete;

  // Opens the main window on the built-in interface, with the page's command
  // bridge dispatching to `registry`, and runs the event loop on this thread
  // until the window closes. Answers the process's exit status. `assets` and
  // `registry` must outlive the call.
  virtual int run_window(const assets::AssetTable& assets,
                         const bridge::CommandRegistry& registry) = 0;

  // Opens `address` in the person's default browser without waiting for it.
  // Nothing when the opener started; else the system's words for why not.
  [[nodiscard]] virtual std::optional<std::string> open_in_browser(
      const std::string& address) const = 0;

  // This application's per-user data folder, created readable by its owner
  // only when missing.
  [[nodiscard]] virtual std::filesystem::path data_folder() const = 0;

  // Fills `out` from the system's source of cryptographically secure random
  // bytes. Throws std::system_error when the source fails.
  virtual void random_bytes(std::span<std::byte> out) const = 0;

  // The event loop the HTTP client runs on: the window's own, so that the
  // page's requests are sent and answered on the thread that talks to the
  // page; none (the client runs a loop on a thread of its own) when the
  // platform has no loop to share. Called on the window's thread.
  [[nodiscard]] virtual http::Reactor* http_loop() const { return nullptr; }

  // Hands `message` (JSON text) to the listeners of `channel` in the page of
  // the main window (window.__TUVO_HOST__.listen), on the window's thread and
  // in the order posted; dropped while the window shows no page of the
  // built-in interface. Any thread. A platform without a page drops it.
  virtual void post_to_page(std::string /*channel*/, std::string /*message*/) const {}
};

struct PlatformOptions {
  bridge::HostSettings settings;
  // Test build only: lets WebDriver drive the window.
  bool allow_automation = false;
  // Test build only: the program that opens addresses in place of the
  // system's browser opener (empty: the system's).
  std::string open_command = {};
};

// The platform this program was built for (defined by the one backend linked
// in).
std::unique_ptr<Platform> make_platform(PlatformOptions options);

}  // namespace tuvo::platform
