#pragma once

#include <glib.h>

#include <functional>
#include <map>
#include <thread>

#include "http/reactor.hpp"

namespace tuvo::glib {

// The Reactor of a GLib main context (the default one: the window's loop).
// One source of its own carries every watched socket and the timer, so that
// changing what a socket waits for, or re-arming the timer, allocates
// nothing; posted tasks are invoked on the context. Make it on the thread
// that runs the context, and destroy it there.
class GlibReactor final : public http::Reactor {
 public:
  explicit GlibReactor(GMainContext* context = nullptr);
  ~GlibReactor() override;
  GlibReactor(const GlibReactor&) = delete;
  GlibReactor& operator=(const GlibReactor&) = delete;
  GlibReactor(GlibReactor&&) = delete;
  GlibReactor& operator=(GlibReactor&&) = delete;

  void watch(int fd, int events, Ready ready) override;
  void unwatch(int fd) override;
  void start_timer(long ms, std::function<void()> fire) override;
  void stop_timer() override;
  void post(std::function<void()> task) override;
  [[nodiscard]] bool on_loop_thread() const override;

 private:
  struct Watch {
    gpointer tag;
    Ready ready;
  };
  struct Source;
  static gboolean dispatch(GSource* source, GSourceFunc callback, gpointer data);
  void dispatch_ready();

  GMainContext* context_;
  std::thread::id thread_;
  GSource* source_;
  std::map<int, Watch> watches_;
  std::function<void()> fire_;
};

}  // namespace tuvo::glib
