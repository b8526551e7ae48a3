#pragma once

#include <webkit2/webkit2.h>

#include "bridge/command_registry.hpp"
#include "bridge/host_settings.hpp"

namespace tuvo::gtk {

// Connects the page global window.__TUVO_HOST__ of `view` to `registry`
// through a script message handler with reply. Commands may answer from any
// thread; replies reach the page on the main thread. Messages while the view
// shows a page outside the local origin are rejected. `registry` must outlive
// the view.
void install_command_bridge(WebKitWebView* view, const bridge::CommandRegistry& registry,
                            const bridge::HostSettings& settings);

}  // namespace tuvo::gtk
