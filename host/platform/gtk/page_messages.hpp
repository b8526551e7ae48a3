#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tuvo::gtk {

// Messages from the host to the page of the main window: each is handed to
// window.__TUVO_HOST__.receive(channel, message) on the main thread, in the
// order posted, and only while the view shows a page of the local origin.
class PageMessages {
 public:
  PageMessages() = default;
  ~PageMessages();
  PageMessages(const PageMessages&) = delete;
  PageMessages& operator=(const PageMessages&) = delete;
  PageMessages(PageMessages&&) = delete;
  PageMessages& operator=(PageMessages&&) = delete;

  // Main thread: the view to deliver to (watched weakly).
  void attach(WebKitWebView* view);

  // Any thread. Dropped while no view is attached.
  void post(std::string channel, std::string message) const;

 private:
  void deliver(const std::string& channel, const std::string& message) const;

  WebKitWebView* view_ = nullptr;
};

}  // namespace tuvo::gtk
