/*
 * Chooses the per-user data directory and makes it private. current_environment takes a snapshot
 * of the variables, xdg_data_dir turns that snapshot into a path, and private_data_dir passes the
 * path on to create_private_dirs. Creation reports nothing back, so the returned path may not
 * exist.
 */
#include "platform/posix/xdg_data_dir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace tuvo::platform::posix {
namespace {

std::optional<std::string> env_value(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
  // An empty variable counts as unset, so an empty HOME still leads to the password database.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> home_from_passwd() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a zero return and a null result, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || *found->pw_dir == '\0') {
    return std::nullopt;
  }
  // pw_dir points into the local buffer, so the text must be copied out.
  return std::string(found->pw_dir);
}

bool usable_base(const std::optional<std::string>& dir) {
  return dir.has_value() && !dir->empty() && std::filesystem::path(*dir).is_absolute();
}

}  // namespace

DataDirEnvironment current_environment() {
  DataDirEnvironment env;
  env.xdg_data_home = env_value("XDG_DATA_HOME");
  env.home = env_value("HOME");
  if (!env.home) env.home = home_from_passwd();
  return env;
}

std::filesystem::path xdg_data_dir(const DataDirEnvironment& env, std::string_view application_id) {
  std::filesystem::path base;
  if (usable_base(env.xdg_data_home)) {
    base = *env.xdg_data_home;
  } else if (usable_base(env.home)) {
    base = std::filesystem::path(*env.home) / ".local" / "share";
  } else {
    std::error_code ec;
    base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
  }
  return base / std::string(application_id);
}

void create_private_dirs(const std::filesystem::path& dir) noexcept {
  try {
    std::filesystem::path partial;
    for (const auto& part : dir) {
      partial /= part;
      // For /home/u the first step yields "/", which needs no mkdir.
      if (partial == partial.root_path()) continue;
      // Parents are made from the top down; an error other than EEXIST ends the walk, since the
      // deeper levels could not be made either.
      if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 0777U) != 0700U) {
      ::chmod(dir.c_str(), 0700);
    }
  } catch (...) {
    // Path arithmetic only throws on allocation failure; nothing to do then.
  }
}

std::filesystem::path private_data_dir(const DataDirEnvironment& env,
                                       std::string_view application_id) {
  auto dir = xdg_data_dir(env, application_id);
  create_private_dirs(dir);
  return dir;
}

}  // namespace tuvo::platform::posix
