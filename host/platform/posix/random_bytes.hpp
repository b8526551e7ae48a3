#pragma once

#include <cstddef>
#include <span>

namespace tuvo::platform::posix {

// Fills `out` from the kernel's random source (getentropy). Throws
// std::system_error when it fails.
void random_bytes(std::span<std::byte> out);

}  // namespace tuvo::platform::posix
