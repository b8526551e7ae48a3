#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::platform::posix {

// The parts of the environment that decide where per-user data lives.
struct DataDirEnvironment {
  std::optional<std::string> xdg_data_home;  // $XDG_DATA_HOME
  std::optional<std::string> home;           // $HOME, else the password database's entry
};

// Reads the environment of this process.
DataDirEnvironment current_environment();

// The per-user application-data directory named by `application_id`:
// $XDG_DATA_HOME/<id>, else ~/.local/share/<id>. A relative $XDG_DATA_HOME is
// ignored, as the base-directory convention asks. Without a usable home the
// system's temporary directory stands in.
std::filesystem::path xdg_data_dir(const DataDirEnvironment& env, std::string_view application_id);

// Creates `dir` and its missing parents, each new one readable only by the
// owner (0700). `dir` itself (the application's own directory, which others
// may have created first) is made 0700 when this user owns it; existing
// parents are left as they are. Failures are ignored, since whoever then
// opens a file there will find out.
void create_private_dirs(const std::filesystem::path& dir) noexcept;

// xdg_data_dir, created private by create_private_dirs.
std::filesystem::path private_data_dir(const DataDirEnvironment& env,
                                       std::string_view application_id);

}  // namespace tuvo::platform::posix
