/*
 * Builds a timestamped line per message and writes it to stderr under a process-wide mutex, so
 * lines from different threads do not mix.
 */
#include "util/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

#include "util/time.hpp"

namespace tuvo {

namespace {

std::mutex& log_mutex() {
  // A function-local static is initialised on first use, even when that happens during static
  // initialisation.
  static std::mutex m;
  return m;
}

void write_line(std::string_view level, std::string_view message) {
  std::string line = now_instant();
  line.append(" ").append(level).append(" ").append(message).append("\n");
  const std::lock_guard lock(log_mutex());
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void log_info(std::string_view message) { write_line("info", message); }
void log_error(std::string_view message) { write_line("error", message); }

}  // namespace tuvo
