#pragma once

#include <string_view>

namespace tuvo::gtk {

// Ends the process on an unrecoverable fault: "error while running tuvo
// desktop: <description>" on standard error, then abort(). No dialog, no
// retry.
[[noreturn]] void fatal(std::string_view description) noexcept;

}  // namespace tuvo::gtk
