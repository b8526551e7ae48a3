/*
 * Fills the caller's span in chunks of at most 256 bytes, so 600 bytes take calls of 256, 256 and
 * 88; an empty span makes no call, and the first failure throws.
 */
#include "platform/posix/random_bytes.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tuvo::platform::posix {
namespace {

constexpr std::size_t kMostPerCall = 256;  // getentropy's limit

}  // namespace

void random_bytes(std::span<std::byte> out) {
  while (!out.empty()) {
    const std::size_t n = std::min(out.size(), kMostPerCall);
    if (::getentropy(out.data(), n) != 0) {
      throw std::system_error(errno, std::system_category(), "getentropy");
    }
    out = out.subspan(n);
  }
}

}  // namespace tuvo::platform::posix
