/*
 * Writes the fault to standard error by explicit length, as a string_view need not end in NUL,
 * then aborts.
 */
#include "platform/gtk/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace tuvo::gtk {

void fatal(std::string_view description) noexcept {
  std::fprintf(stderr, "error while running tuvo desktop: %.*s\n",
               static_cast<int>(description.size()), description.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tuvo::gtk
