#include "platform/posix/spawn_detached.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace tuvo::platform::posix {

std::optional<std::string> spawn_detached(const std::string& program, const std::string& argument) {
  std::string name = program;
  std::string arg = argument;
  std::array<char*, 3> argv{name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int code = ::posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ);
  if (code != 0) return std::system_category().message(code);
  // Nobody looks at how the program ends; the reaper only keeps it from
  // lingering as a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace tuvo::platform::posix
