#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tuvo::gtk {

// How long a closing window waits for the page's own work before it goes
// anyway: a service that does not answer must not keep the process alive.
inline constexpr guint kCloseGraceMs = 3000;

// Closes `window` (which holds `view`) without losing what the page was
// about to write: the window disappears at once (the page sees itself
// hidden), the page's beforeClose tasks run (pending preference writes to
// the service, the offline snapshot, queued changes still being stored),
// and once they have settled, or after `grace_ms`, the window is destroyed,
// which ends the main loop. A second request while closing does nothing.
// Main thread only.
void close_after_page_work(GtkWidget* window, WebKitWebView* view, guint grace_ms = kCloseGraceMs);

}  // namespace tuvo::gtk
