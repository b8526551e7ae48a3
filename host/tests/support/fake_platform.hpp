#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace tuvo::testing {

// A platform for the core's tests: a data folder under `root`, made on
// demand; a browser that only remembers the addresses it was asked to open
// (or refuses with `open_failure`); random bytes that count up, so every draw
// differs from the one before.
class FakePlatform final : public platform::Platform {
 public:
  explicit FakePlatform(std::filesystem::path root) : root_(std::move(root)) {}

  std::optional<std::string> open_failure;

  int run_window(const assets::AssetTable& /*assets*/,
                 const bridge::CommandRegistry& /*registry*/) override {
    return 0;
  }

  [[nodiscard]] std::optional<std::string> open_in_browser(
      const std::string& address) const override {
    const std::lock_guard lock(mutex_);
    if (open_failure) return open_failure;
    opened_.push_back(address);
    return std::nullopt;
  }

  [[nodiscard]] std::filesystem::path data_folder() const override {
    auto folder = root_ / "app.tuvo.desktop";
    std::filesystem::create_directories(folder);
    return folder;
  }

  void random_bytes(std::span<std::byte> out) const override {
    const std::lock_guard lock(mutex_);
    for (auto& b : out) b = static_cast<std::byte>(next_byte_++);
  }

  [[nodiscard]] std::vector<std::string> opened() const {
    const std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;
  mutable std::vector<std::string> opened_;
  mutable unsigned char next_byte_ = 0;
};

}  // namespace tuvo::testing
