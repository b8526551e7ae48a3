/*
 * Builds the whole line before taking the lock, then writes it with a single fwrite, so lines from
 * different threads do not mix.
 */
#include "http/access_log.hpp"

#include <string>

#include "util/time.hpp"

namespace tuvo::http {

void AccessLog::record(std::string_view method, std::string_view path, int status,
                       std::chrono::microseconds duration) {
  if (out_ == nullptr) return;
  // Control characters in a path would let a client forge log lines.
  std::string safe_path;
  safe_path.reserve(path.size());
  for (const char c : path) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    safe_path.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  }
  char tail[64];
  // Microseconds become milliseconds with two decimals: 1500 is written as 1.50ms.
  std::snprintf(tail, sizeof tail, " %d %.2fms\n", status,
                static_cast<double>(duration.count()) / 1000.0);
  std::string line = now_instant();
  line.append(" ").append(method).append(" ").append(safe_path).append(tail);
  const std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
}

}  // namespace tuvo::http
