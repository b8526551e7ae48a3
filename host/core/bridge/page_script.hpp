#pragma once

#include <string>
#include <string_view>

#include "bridge/host_settings.hpp"

namespace tuvo::bridge {

// The name of the script message handler the page posts commands to
// (window.webkit.messageHandlers.<name>).
inline constexpr std::string_view kMessageHandlerName = "tuvo";

// The script injected at document start. On pages of the local origin it
// defines the
// read-only global window.__TUVO_HOST__ with
//   invoke(command, args) -> Promise (rejects with a plain string),
//   serviceOrigin, version.
[[nodiscard]] std::string page_script(const HostSettings& settings);

}  // namespace tuvo::bridge
