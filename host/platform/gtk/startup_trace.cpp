/*
 * Appends start-up milestones to the file named by TUVO_STARTUP_TRACE, one line each with a name
 * and a time in epoch milliseconds. The host records its own through trace_startup, while a script
 * injected at document start posts the page's through a script message handler; both end in
 * append. With the variable unset or empty, no script or handler is installed and nothing is
 * written. trace_page_startup has to run before the page loads, because the probe gives up when it
 * finds no handler.
 */
#include "platform/gtk/startup_trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace tuvo::gtk {
namespace {

// The probe script below spells this name out itself, so the two must change together.
constexpr const char* kProbeHandler = "tuvoStartup";

// Posts the page's milestones to the host, each with its epoch time.
constexpr const char* kPageProbe = R"js((() => {
  const handler = window.webkit && window.webkit.messageHandlers.tuvoStartup;
  if (!handler) return;
  const post = (name) => handler.postMessage(name + " " + (performance.timeOrigin + performance.now()));
  handler.postMessage("navigation " + performance.timeOrigin);
  requestAnimationFrame(() => requestAnimationFrame(() => post("first-frame")));
  document.addEventListener("DOMContentLoaded", () => post("dom-ready"));
  // How late a short timer fires tells how busy the page's thread is while it boots.
  setTimeout(() => post("timer-100ms"), 100);
  window.addEventListener("load", () => post("loaded"));
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        handler.postMessage(entry.name + " " + (performance.timeOrigin + entry.startTime));
      }
    }).observe({ type: "paint", buffered: true });
  } catch {}
  const seen = new Set();
  const once = (name, selector) => {
    if (seen.has(name) || !document.querySelector(selector)) return;
    seen.add(name);
    post(name);
  };
  const rows = new MutationObserver(() => {
    once("interface-rendered", "#root > *");
    once("frame-drawn", 'nav[aria-label="Main"]');
    once("list-view", ".frame-view:not([hidden])");
    if (!seen.has("list-address") && location.pathname.startsWith("/lists/")) {
      seen.add("list-address");
      post("list-address");
    }
    once("list-page", ".frame-view:not([hidden]) h1");
    if (!document.querySelector(".lv-row")) return;
    rows.disconnect();
    requestAnimationFrame(() => post("rows"));

  });
  rows.observe(document, { childList: true, subtree: true });
})();)js";

const char* trace_file() { return std::getenv("TUVO_STARTUP_TRACE"); }

// The file is opened and closed for each line, so earlier lines are kept if the process later ends
// abruptly. If it cannot be opened, the line is dropped.
void append(const std::string& line) {
  const char* path = trace_file();
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* out = std::fopen(path, "a")) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fclose(out);
  }
}

// Keeps fractions: 1500250 microseconds since the epoch give 1500.25. The wall clock is used
// because the page's times, timeOrigin plus now(), count from the same epoch.
double epoch_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

gboolean on_mapped(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer /*data*/) {
  trace_startup("window-mapped");
  return FALSE;
}

void on_page_message(WebKitUserContentManager* /*content*/, WebKitJavascriptResult* result,
                     gpointer /*data*/) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Strings are written as they come, so a test script can add lines of its own; other values are
  // ignored.
  if (!jsc_value_is_string(value)) return;
  const GCharPtr text(jsc_value_to_string(value));
  append(text.get());
}

}  // namespace

bool startup_trace_enabled() {
  const char* path = trace_file();
  return path != nullptr && *path != '\0';
}

void trace_startup(const char* milestone) {
  if (!startup_trace_enabled()) return;
  // std::to_string prints six decimals: "gtk-ready" at 1500.25 becomes "gtk-ready 1500.250000".
  append(std::string(milestone) + " " + std::to_string(epoch_ms()));
}

namespace {

// TUVO_TEST_SCRIPT: a file whose script runs at document start too (a
// benchmark's journey through the interface, reporting through the same
// handler as `window.webkit.messageHandlers.tuvoStartup`).
std::string test_script() {
  const char* path = std::getenv("TUVO_TEST_SCRIPT");
  if (path == nullptr || *path == '\0') return {};
  // A file that cannot be read gives an empty string, which the caller takes as no script.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void add_script(WebKitUserContentManager* content, const char* source) {
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

void trace_page_startup(WebKitWebView* view) {
  if (!startup_trace_enabled()) return;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  const std::string signal = std::string("script-message-received::") + kProbeHandler;
  // Connected before the handler is registered, so no message can arrive unheard. The part after
  // "::" limits the signal to this handler's name.
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_page_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, kProbeHandler);
  add_script(content, kPageProbe);
  const std::string extra = test_script();
  if (!extra.empty()) add_script(content, extra.c_str());
}

void trace_window_startup(GtkWidget* window) {
  if (!startup_trace_enabled()) return;
  // The caller has already shown the window, so this is recorded at once; the map event follows
  // when the window system reports the window as mapped.
  trace_startup("window-shown");
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
}

}  // namespace tuvo::gtk
