#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "platform/gtk/gobject_ptr.hpp"

namespace tuvo::gtk {

// The web context of the host: a persistent website data store (local
// storage, IndexedDB, caches) under `app_data_dir`, so the interface's
// per-device data survives restarts.
GObjectPtr<WebKitWebContext> make_web_context(const std::filesystem::path& app_data_dir);

}  // namespace tuvo::gtk
