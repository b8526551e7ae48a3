#pragma once

#include <string>
#include <string_view>

#include "bridge/host_settings.hpp"

namespace tuvo::bridge {

// The name of the script message handler the page posts commands to
// (window.webkit.messageHandlers.<name>).
inline constexpr std::string_view kMessageHandlerName = "tuvo";

// The script injected at document start. On pages of the local origin it
// defines the read-only global window.__TUVO_HOST__ with
//   invoke(command, args) -> Promise (rejects with a plain string),
//   serviceOrigin, version,
//   beforeClose(task) -> unregister: `task` (may return a promise) runs
//     when the window closes, before the process ends,
//   runBeforeClose() -> Promise: runs the tasks and settles when all have
//     (the host calls it; see kRunBeforeClose),
//   listen(channel, listener) -> unlisten: `listener` gets each message the
//     host sends on `channel`, parsed,
//   receive(channel, text): hands one message to the channel's listeners
//     (the host calls it; see kReceiveMessage).
[[nodiscard]] std::string page_script(const HostSettings& settings);

// The body of the async function the host calls in the page when its window
// closes: resolves once every beforeClose task has settled (null when the
// page has no bridge, for instance an error page).
inline constexpr std::string_view kRunBeforeClose =
    "const host = window.__TUVO_HOST__;\n"
    "return host && typeof host.runBeforeClose === \"function\" ? await host.runBeforeClose() "
    ": null;";

// The body of the function the host calls in the page to deliver a message;
// its arguments are `channel` and `message` (JSON text).
inline constexpr std::string_view kReceiveMessage =
    "const host = window.__TUVO_HOST__;\n"
    "if (host && typeof host.receive === \"function\") host.receive(channel, message);";

}  // namespace tuvo::bridge
