// The GTK backend of the platform seam: the window with WebKitGTK, and the
// rest from POSIX and the freedesktop conventions.
#include <memory>
#include <utility>

#include "platform/glib/glib_reactor.hpp"
#include "platform/gtk/host_app.hpp"
#include "platform/gtk/page_messages.hpp"
#include "platform/platform.hpp"
#include "platform/posix/random_bytes.hpp"
#include "platform/posix/spawn_detached.hpp"
#include "platform/posix/xdg_data_dir.hpp"

namespace tuvo::gtk {
namespace {

// The freedesktop opener: hands an address to the person's default browser.
constexpr const char* kSystemOpener = "xdg-open";

class GtkPlatform final : public platform::Platform {
 public:
  explicit GtkPlatform(platform::PlatformOptions options) : options_(std::move(options)) {}

  int run_window(const assets::AssetTable& assets,
                 const bridge::CommandRegistry& registry) override {
    return run_host({options_.settings, options_.allow_automation, &page_messages_}, data_folder(),
                    assets, registry);
  }

  [[nodiscard]] std::optional<std::string> open_in_browser(
      const std::string& address) const override {
    const std::string opener =
        options_.open_command.empty() ? kSystemOpener : options_.open_command;
    return platform::posix::spawn_detached(opener, address);
  }

  [[nodiscard]] std::filesystem::path data_folder() const override {
    return platform::posix::private_data_dir(platform::posix::current_environment(),
                                             options_.settings.application_id);
  }

  void random_bytes(std::span<std::byte> out) const override { platform::posix::random_bytes(out); }

  [[nodiscard]] http::Reactor* http_loop() const override { return &loop_; }

  void post_to_page(std::string channel, std::string message) const override {
    page_messages_.post(std::move(channel), std::move(message));
  }

 private:
  platform::PlatformOptions options_;
  // The main loop's, made on the thread that runs the window.
  mutable glib::GlibReactor loop_;
  PageMessages page_messages_;
};

}  // namespace
}  // namespace tuvo::gtk

namespace tuvo::platform {

std::unique_ptr<Platform> make_platform(PlatformOptions options) {
  return std::make_unique<gtk::GtkPlatform>(std::move(options));
}

}  // namespace tuvo::platform
