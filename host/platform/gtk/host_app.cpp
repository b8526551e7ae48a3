#include "platform/gtk/host_app.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/gtk/close_sequence.hpp"
#include "platform/gtk/command_bridge.hpp"
#include "platform/gtk/fatal.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/main_window.hpp"
#include "platform/gtk/scheme_handler.hpp"
#include "platform/gtk/startup_trace.hpp"
#include "platform/gtk/web_context.hpp"
#include "scheme/local_origin.hpp"

namespace tuvo::gtk {
namespace {

// Everything the event loop needs; lives on run_host's stack.
struct Host {
  const HostOptions* options = nullptr;
  const assets::AssetTable* assets = nullptr;
  const bridge::CommandRegistry* registry = nullptr;
  GObjectPtr<WebKitWebContext> context;
  // Borrowed, not owned; a weak pointer resets it to null when the window is destroyed.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
};

// Test build only: records when the page's first frame has been painted
// (the second animation frame after document start), in epoch milliseconds,
// for the start-up benchmark to read through WebDriver.
constexpr const char* kFirstFrameProbe = R"js(
requestAnimationFrame(() => requestAnimationFrame(() => {
  window.__TUVO_FIRST_FRAME__ = performance.timeOrigin + performance.now();
}));)js";

// Test build only, with TUVO_TEST_HOOK=1: the interface's data test hook
// (window.__tuvoData) for benchmarks driven through WebDriver, which has no
// way of its own to run a script before the interface loads.
constexpr const char* kTestHookFlag = "window.__TUVO_TEST_HOOK__ = true;";

void add_document_start_script(WebKitWebView* view, const char* source) {
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
  webkit_user_script_unref(script);
}

void add_test_probes(WebKitWebView* view) {
  add_document_start_script(view, kFirstFrameProbe);
  const char* hook = std::getenv("TUVO_TEST_HOOK");
  if (hook != nullptr && std::string_view(hook) == "1")
    add_document_start_script(view, kTestHookFlag);
}

void on_view_close(WebKitWebView* /*view*/, gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (host->window != nullptr) close_after_page_work(host->window, host->view);
}

// The session ending (SIGTERM at log-out, SIGHUP) or Ctrl+C in a terminal
// closes the window the same way; with no window there is nothing to keep.
gboolean on_stop_signal(gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (host->window != nullptr && host->view != nullptr) {
    close_after_page_work(host->window, host->view);
  } else {
    gtk_main_quit();
  }
  return G_SOURCE_CONTINUE;
}

// The page's process ended on its own (crashed, or over its memory limit): say so in the log and
// load the interface again, which restores its data from the offline snapshot and its queued
// changes from the outbox, instead of leaving a blank window.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer /*data*/) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const bool memory = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT;
  g_warning("the page's process ended (%s); loading the interface again",
            memory ? "over its memory limit" : "crashed");
  webkit_web_view_load_uri(view, std::string(scheme::kStartUrl).c_str());
}

// Opens the main window once; later calls return the same view.
WebKitWebView* open_main_window(Host& host, bool controlled_by_automation) {
  if (host.view != nullptr) return host.view;
  const std::string start(scheme::kStartUrl);
  host.view = create_web_view(
      {host.context.get(), controlled_by_automation, host.options->allow_automation});
  install_command_bridge(host.view, *host.registry, host.options->settings);
  g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   nullptr);
  if (host.options->page_messages != nullptr) host.options->page_messages->attach(host.view);
  if (controlled_by_automation) {
    g_signal_connect(host.view, "close", G_CALLBACK(on_view_close), &host);
    add_test_probes(host.view);
  }
  if (host.options->allow_automation) trace_page_startup(host.view);
  // The page starts loading before the window is built and shown, so that
  // the web process starts while the window system lays the window out.
  webkit_web_view_load_uri(host.view, start.c_str());
  if (host.options->allow_automation) trace_startup("load-started");
  host.window = create_main_window(host.view, *host.assets);
  if (host.options->allow_automation) trace_window_startup(host.window);
  g_object_add_weak_pointer(G_OBJECT(host.window), reinterpret_cast<gpointer*>(&host.window));
  return host.view;
}

WebKitWebView* on_create_web_view(WebKitAutomationSession* /*session*/, gpointer data) {
  return open_main_window(*static_cast<Host*>(data), true);
}

void on_automation_started(WebKitWebContext* /*context*/, WebKitAutomationSession* session,
                           gpointer data) {
  const auto* host = static_cast<Host*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, host->options->settings.product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // WebKit asks for the view through this signal and drives the one the handler returns.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

// WebKitWebDriver starts the browser with WEBKIT_INSPECTOR_SERVER set; then
// the window waits for the automation session to ask for it.
bool launched_by_webdriver() { return std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

}  // namespace

int run_host(const HostOptions& options, const std::filesystem::path& data_folder,
             const assets::AssetTable& assets, const bridge::CommandRegistry& registry) {
  if (!gtk_init_check(nullptr, nullptr)) {
    fatal("failed to initialize the window system (no display?)");
  }
  g_set_prgname(options.settings.application_id.c_str());
  g_set_application_name(options.settings.product_name.c_str());
  if (options.allow_automation) trace_startup("gtk-ready");

  Host host;
  host.options = &options;
  host.assets = &assets;
  host.registry = &registry;
  host.context = make_web_context(data_folder);
  install_scheme_handler(host.context.get(), assets);
  if (options.allow_automation) trace_startup("context-ready");

  if (options.allow_automation) {
    webkit_web_context_set_automation_allowed(host.context.get(), TRUE);
    g_signal_connect(host.context.get(), "automation-started", G_CALLBACK(on_automation_started),
                     &host);
  }
  if (!options.allow_automation || !launched_by_webdriver()) {
    open_main_window(host, false);
  }
  const guint stop_sources[] = {g_unix_signal_add(SIGTERM, on_stop_signal, &host),
                                g_unix_signal_add(SIGINT, on_stop_signal, &host),
                                g_unix_signal_add(SIGHUP, on_stop_signal, &host)};
  gtk_main();
  for (const guint source : stop_sources) g_source_remove(source);
  return EXIT_SUCCESS;
}

}  // namespace tuvo::gtk
