#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tuvo::gtk {

// Test build only: when TUVO_STARTUP_TRACE names a file, the start-up
// benchmark's milestones are appended to it, one "<name> <epoch ms>" line
// each: "gtk-ready" (the window system started), "context-ready",
// "load-started", "window-shown", "window-mapped", and from
// the page "navigation" (its time origin), "first-frame" (the second
// animation frame after document start) and "rows" (the first task row
// drawn); with TUVO_TEST_SCRIPT naming a file, that script runs in the page
// at document start as well, and reports through the same channel. Answers
// whether tracing is on.
bool startup_trace_enabled();
void trace_startup(const char* milestone);

// Traces the page's milestones of `view` (before it loads) and the mapping
// of `window`.
void trace_page_startup(WebKitWebView* view);
void trace_window_startup(GtkWidget* window);

}  // namespace tuvo::gtk
