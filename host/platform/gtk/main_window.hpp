#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "assets/asset_table.hpp"

namespace tuvo::gtk {

// How the main window's web view is made.
struct WebViewOptions {
  WebKitWebContext* context = nullptr;
  bool controlled_by_automation = false;
  bool developer_extras = false;
};

// A web view of the host's context with its own content manager.
WebKitWebView* create_web_view(const WebViewOptions& options);

// The window "main" titled "Tuvo" with the application icon, holding the
// standard menu and `view`; the view is 1280 x 832 at first and at least
// 720 x 560, the window as large again as the menu bar, resizable and placed
// by the system.
// Destroying it (closing it, or Quit) ends the main loop. Links the person
// follows to other sites open in the default browser instead of replacing
// the interface.
GtkWidget* create_main_window(WebKitWebView* view, const assets::AssetTable& assets);

}  // namespace tuvo::gtk
