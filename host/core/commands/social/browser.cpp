/*
 * Starts a program with an address as its one argument, and makes random text for the sign-in
 * state. No shell stands between, so characters such as "&" in the address need no quoting.
 */
#include "commands/social/browser.hpp"

#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace tuvo::commands::social {

std::optional<std::string> open_with_xdg_open(const std::string& address) {
  return open_with_program("xdg-open", address);
}

std::optional<std::string> open_with_program(const std::string& program_name,
                                             const std::string& address) {
  // The argument array wants writable char pointers, so both strings are copied; the array itself
  // must end in a null pointer.
  std::string program = program_name;
  std::string argument = address;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int code = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns its error code instead of setting errno. A program that starts and later
  // fails still counts as opened.
  if (code != 0) return std::system_category().message(code);
  // Nobody looks at how the opener ends; the reaper only keeps it from
  // lingering as a zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

std::string random_state() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  // getrandom may be interrupted or deliver fewer bytes than asked, so the loop continues from
  // where the last call stopped.
  while (filled < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::system_error(errno, std::system_category(), "getrandom");
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // The high half comes first: byte 0x3F is written as "3f".
    out += kHex[b >> 4U];
    out += kHex[b & 0xFU];
  }
  return out;
}

}  // namespace tuvo::commands::social
