#include "platform/gtk/main_window.hpp"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/gtk/app_menu.hpp"
#include "platform/gtk/close_sequence.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "scheme/local_origin.hpp"

namespace tuvo::gtk {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 832;
constexpr int kMinWidth = 720;
constexpr int kMinHeight = 560;

// A GPU the web view can render with: a DRM render node. Without one
// (virtual machines, remote and headless displays) WebKit's accelerated
// compositing falls back to rendering OpenGL in software, which costs the web
// process about 200 MB and the first frame about 100 ms for nothing: the page
// is then drawn without compositing layers instead.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool is_web_address(const char* uri) {
  // A null URI is read as empty text and so matches none of the prefixes.
  const std::string_view text = uri == nullptr ? "" : uri;
  return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("mailto:");
}

void open_in_browser(const char* uri, GtkWidget* window) {
  GErrorPtr error;
  GError* raw = nullptr;
  // On failure GTK stores a newly allocated error in raw, which the caller must free; GErrorPtr
  // takes it over for that.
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

// The window's icon in the sizes the table carries; the window manager picks
// the one that suits where it shows it (title bar, task switcher, dock).
void set_icons(GtkWindow* window, const assets::AssetTable& assets) {
  GList* icons = nullptr;
  for (const char* key : {"/icons/32x32.png", "/icons/128x128.png"}) {
    const auto asset = assets.find(key);
    if (!asset) continue;
    std::vector<std::uint8_t> png(asset->size);
    if (!assets::decompress_into(*asset, png)) continue;
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    if (gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
      icons = g_list_append(icons, g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader.get())));
    }
  }
  if (icons == nullptr) return;
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

// The close button, the window manager and Quit: the window goes once the
// page has finished what it was writing.
gboolean on_delete(GtkWidget* window, GdkEvent* /*event*/, gpointer view) {
  close_after_page_work(window, WEBKIT_WEB_VIEW(view));
  return TRUE;
}

// The menu bar's height as it will be laid out, so that the web view below
// it gets the whole of the intended inner size.
int natural_height(GtkWidget* widget) {
  int minimum = 0;
  int natural = 0;
  gtk_widget_get_preferred_height(widget, &minimum, &natural);
  return natural;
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
  // A window WebDriver drives keeps compositing: its snapshots of a page drawn
  // without layers can stall.
  if (!options.controlled_by_automation && !has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return view;
}

GtkWidget* create_main_window(WebKitWebView* view, const assets::AssetTable& assets) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, "main");
  gtk_window_set_role(GTK_WINDOW(window), "main");
  gtk_window_set_title(GTK_WINDOW(window), "Tuvo");
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_NONE);
  set_icons(GTK_WINDOW(window), assets);

  // The sizes are the web view's: the window adds the menu bar above it. The
  // view's size request is the window's minimum, less the menu bar.
  GtkWidget* menu_bar = create_app_menu(GTK_WINDOW(window), view);
  gtk_widget_set_size_request(GTK_WIDGET(view), kMinWidth, kMinHeight);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(box);  // hidden items would not count towards the bar's height
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight + natural_height(menu_bar));

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return window;
}

}  // namespace tuvo::gtk
