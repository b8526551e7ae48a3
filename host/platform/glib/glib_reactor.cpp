/*
 * Drives sockets and a timer from a GLib main context through one custom GSource, whose ready time
 * serves as the timer. When GLib finds the source ready, dispatch_ready() calls the callbacks of
 * the ready sockets, then the timer's. Posted tasks bypass the source and go straight to the
 * context. Watches and timer have no lock, so they belong to the loop's thread.
 */
#include "platform/glib/glib_reactor.hpp"

#include <utility>
#include <vector>

namespace tuvo::glib {

struct GlibReactor::Source {
  // Must come first: GLib allocates the whole struct but hands it back as a GSource pointer, which
  // is cast both ways.
  GSource base;
  GlibReactor* reactor;
};

namespace {

GIOCondition condition_for(int events) {
  // Errors are requested even when `events` is 0.
  int condition = G_IO_ERR | G_IO_HUP | G_IO_NVAL;
  if ((events & http::Reactor::kReadable) != 0) condition |= G_IO_IN | G_IO_PRI;
  if ((events & http::Reactor::kWritable) != 0) condition |= G_IO_OUT;
  return static_cast<GIOCondition>(condition);
}

int events_for(GIOCondition condition) {
  int events = 0;
  if ((condition & (G_IO_IN | G_IO_PRI)) != 0) events |= http::Reactor::kReadable;
  if ((condition & G_IO_OUT) != 0) events |= http::Reactor::kWritable;
  if ((condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) != 0) events |= http::Reactor::kFailed;
  return events;
}

}  // namespace

gboolean GlibReactor::dispatch(GSource* source, GSourceFunc /*callback*/, gpointer /*data*/) {
  reinterpret_cast<Source*>(source)->reactor->dispatch_ready();
  // G_SOURCE_REMOVE would destroy the source and every watch with it.
  return G_SOURCE_CONTINUE;
}

GlibReactor::GlibReactor(GMainContext* context)
    : context_(context != nullptr ? g_main_context_ref(context)
                                  : g_main_context_ref_thread_default()),
      thread_(std::this_thread::get_id()) {
  // Without prepare and check functions GLib decides from the descriptors and the ready time.
  // Static because the source keeps a pointer to it.
  static GSourceFuncs funcs = {nullptr, nullptr, dispatch, nullptr, nullptr, nullptr};
  source_ = g_source_new(&funcs, sizeof(Source));
  reinterpret_cast<Source*>(source_)->reactor = this;
  g_source_set_name(source_, "tuvo http");
  g_source_attach(source_, context_);
}

GlibReactor::~GlibReactor() {
  g_source_destroy(source_);
  g_source_unref(source_);
  g_main_context_unref(context_);
}

void GlibReactor::dispatch_ready() {
  // Copies first: a callback may change the watches and the timer.
  std::vector<std::pair<int, int>> ready;
  for (const auto& [fd, watch] : watches_) {
    const GIOCondition condition = g_source_query_unix_fd(source_, watch.tag);
    if (condition != 0) ready.emplace_back(fd, events_for(condition));
  }
  for (const auto& [fd, events] : ready) {
    const auto found = watches_.find(fd);
    if (found == watches_.end()) continue;  // unwatched by an earlier callback
    // A copy, since the callback may unwatch its own socket and so destroy the stored function
    // while it runs.
    const Ready call = found->second.ready;
    call(fd, events);
  }
  const gint64 due = g_source_get_ready_time(source_);
  if (due >= 0 && due <= g_source_get_time(source_)) {
    // Disarmed before the call, so that a timer started by the callback is kept.
    g_source_set_ready_time(source_, -1);
    const auto fire = std::move(fire_);
    fire_ = nullptr;
    if (fire) fire();
  }
}

void GlibReactor::watch(int fd, int events, Ready ready) {
  const auto found = watches_.find(fd);
  if (found != watches_.end()) {
    g_source_modify_unix_fd(source_, found->second.tag, condition_for(events));
    found->second.ready = std::move(ready);
    return;
  }
  gpointer tag = g_source_add_unix_fd(source_, fd, condition_for(events));
  watches_.emplace(fd, Watch{tag, std::move(ready)});
}

void GlibReactor::unwatch(int fd) {
  const auto found = watches_.find(fd);
  if (found == watches_.end()) return;
  g_source_remove_unix_fd(source_, found->second.tag);
  watches_.erase(found);
}

void GlibReactor::start_timer(long ms, std::function<void()> fire) {
  fire_ = std::move(fire);
  // GLib counts microseconds: 250 ms becomes 250000, and a negative delay is due at once.
  g_source_set_ready_time(source_, g_get_monotonic_time() + (ms < 0 ? 0 : ms) * 1000);
}

void GlibReactor::stop_timer() {
  g_source_set_ready_time(source_, -1);
  fire_ = nullptr;
}

void GlibReactor::post(std::function<void()> task) {
  // Freed by the destroy callback below. If the calling thread owns the context, GLib runs the
  // task before post() returns.
  auto* owned = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      context_, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool GlibReactor::on_loop_thread() const { return std::this_thread::get_id() == thread_; }

}  // namespace tuvo::glib
