#pragma once

#include <webkit2/webkit2.h>

#include "assets/asset_table.hpp"

namespace tuvo::gtk {

// Serves the local scheme (tuvo://localhost/...) from `table` in `context`.
// The table is static data and outlives the context.
void install_scheme_handler(WebKitWebContext* context, const assets::AssetTable& table);

}  // namespace tuvo::gtk
