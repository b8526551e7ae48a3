#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tuvo::gtk {

// The standard application menu: Tuvo > Quit (Ctrl+Q), and Edit with Undo,
// Redo, Cut, Copy, Paste and Select All acting on the web view. The editing
// shortcuts are shown but left to the web view, so pages still receive those
// keys.
GtkWidget* create_app_menu(GtkWindow* window, WebKitWebView* view);

}  // namespace tuvo::gtk
