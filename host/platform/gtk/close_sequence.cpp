/*
 * Hides the window at once, runs the page's closing script, and destroys the window when that
 * script settles or the grace period ends, whichever comes first. Both outcomes arrive as main
 * loop callbacks sharing one Closing, which is freed when both have released it. A marker left on
 * the window keeps a second request from starting another close.
 */
#include "platform/gtk/close_sequence.hpp"

#include <string>

#include "bridge/page_script.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace tuvo::gtk {
namespace {

constexpr const char* kClosingKey = "tuvo-closing";

// One close in progress. Shared by the page call and the grace timer; freed
// when both have let go.
struct Closing {
  GtkWidget* window = nullptr;  // weak: cleared if something else destroys it
  GCancellable* cancellable = g_cancellable_new();
  guint timer = 0;
  bool finished = false;
  int holders = 2;

  // GLib holds the address of `window` in order to clear it, so the object must stay where it was
  // made.
  Closing() = default;
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;
  Closing(Closing&&) = delete;
  Closing& operator=(Closing&&) = delete;
  ~Closing() {
    if (window != nullptr) {
      g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    }
    g_object_unref(cancellable);
  }
};

void release(Closing* closing) {
  if (--closing->holders == 0) delete closing;
}

void finish(Closing* closing) {
  if (closing->finished) return;
  closing->finished = true;
  g_cancellable_cancel(closing->cancellable);
  if (closing->window != nullptr) gtk_widget_destroy(closing->window);
}

void on_page_done(GObject* source, GAsyncResult* result, gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  GError* raw = nullptr;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &raw));
  const GErrorPtr error(raw);  // the page's failure only ends its part of the close sooner
  // The page came first: the timer will no longer run, so its hold is dropped here (2 to 1) and
  // the last release below frees the object. After a grace timeout the id is already 0 and only
  // the page call's hold is left.
  if (closing->timer != 0) {
    g_source_remove(closing->timer);
    closing->timer = 0;
    release(closing);
  }
  finish(closing);
  release(closing);
}

gboolean on_grace_over(gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so the id is cleared to keep on_page_done from
  // removing it again.
  closing->timer = 0;
  finish(closing);
  release(closing);
  return G_SOURCE_REMOVE;
}

}  // namespace

void close_after_page_work(GtkWidget* window, WebKitWebView* view, guint grace_ms) {
  if (g_object_get_data(G_OBJECT(window), kClosingKey) != nullptr) return;
  g_object_set_data(G_OBJECT(window), kClosingKey, GINT_TO_POINTER(1));

  auto* closing = new Closing();
  closing->window = window;
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&closing->window));

  gtk_widget_hide(window);
  const std::string body(bridge::kRunBeforeClose);
  closing->timer = g_timeout_add(grace_ms, on_grace_over, closing);
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr,
      closing->cancellable, on_page_done, closing);
}

}  // namespace tuvo::gtk
