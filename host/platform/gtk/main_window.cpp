#include "platform/gtk/main_window.hpp"

#include <string>
#include <vector>

#include "platform/gtk/app_menu.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "scheme/local_origin.hpp"

namespace tuvo::gtk {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 832;
constexpr int kMinWidth = 720;
constexpr int kMinHeight = 560;

bool is_web_address(const char* uri) {
  const std::string_view text = uri == nullptr ? "" : uri;
  return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("mailto:");
}

void open_in_browser(const char* uri, GtkWidget* window) {
  GErrorPtr error;
  GError* raw = nullptr;
  if (!gtk_show_uri_on_window(GTK_WINDOW(window), uri, GDK_CURRENT_TIME, &raw)) {
    error.reset(raw);
    g_warning("could not open %s: %s", uri, error->message);
  }
}

// Followed links and new-window requests to other sites go to the default
// browser; the interface itself stays where it is. The bare local origin is
// loaded as its root path.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer /*user_data*/) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!new_window && uri != nullptr) {
    if (const auto rooted = scheme::with_root_path(uri)) {
      webkit_policy_decision_ignore(decision);
      webkit_web_view_load_uri(view, rooted->c_str());
      return TRUE;
    }
  }
  const bool followed_link =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (!new_window && !followed_link) return FALSE;
  if (uri != nullptr && scheme::is_local_page(uri) && !new_window) return FALSE;
  // A link to bytes the page made itself (a file it saves: "download" links to blob: addresses)
  // is the web view's to follow; it becomes a download into the downloads folder.
  if (uri != nullptr && !new_window && std::string_view(uri).starts_with("blob:")) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (is_web_address(uri)) open_in_browser(uri, gtk_widget_get_toplevel(GTK_WIDGET(view)));
  return TRUE;
}

void set_icon(GtkWindow* window, const assets::AssetTable& assets) {
  for (const char* key : {"/icons/128x128.png", "/icons/32x32.png"}) {
    const auto asset = assets.find(key);
    if (!asset) continue;
    std::vector<std::uint8_t> png(asset->size);
    if (!assets::decompress_into(*asset, png)) continue;
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    if (gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
      gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader.get()));
      return;
    }
  }
}

}  // namespace

WebKitWebView* create_web_view(const WebViewOptions& options) {
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", options.context, "user-content-manager", content.get(),
      "is-controlled-by-automation", options.controlled_by_automation ? TRUE : FALSE, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, options.developer_extras ? TRUE : FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  return view;
}

GtkWidget* create_main_window(WebKitWebView* view, const assets::AssetTable& assets) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, "main");
  gtk_window_set_role(GTK_WINDOW(window), "main");
  gtk_window_set_title(GTK_WINDOW(window), "Tuvo");
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_NONE);
  GdkGeometry hints{};
  hints.min_width = kMinWidth;
  hints.min_height = kMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  set_icon(GTK_WINDOW(window), assets);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), create_app_menu(GTK_WINDOW(window), view), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return window;
}

}  // namespace tuvo::gtk
