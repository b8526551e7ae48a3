/*
 * Carries host messages from the posting thread to the page's receive script. A post moves its
 * text into a heap Delivery and hands it to the default main context, where deliver checks the
 * view and its address before calling the script. Posting never reads the view pointer; that is
 * left to the main thread, so no lock guards it.
 */
#include "platform/gtk/page_messages.hpp"

#include <memory>
#include <utility>

#include "bridge/page_script.hpp"
#include "scheme/local_origin.hpp"

namespace tuvo::gtk {
namespace {

struct Delivery {
  // A plain pointer: the PageMessages must still exist when the delivery runs.
  const PageMessages* to;
  std::string channel;
  std::string message;
};

}  // namespace

PageMessages::~PageMessages() {
  if (view_ != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
}

void PageMessages::attach(WebKitWebView* view) {
  // The old view is unwatched first; otherwise its end would clear `view_` while that already
  // points to the new one.
  if (view_ != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  view_ = view;
  if (view_ != nullptr) {
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
}

void PageMessages::post(std::string channel, std::string message) const {
  auto delivery =
      std::make_unique<Delivery>(Delivery{this, std::move(channel), std::move(message)});
  // At once when already on the main thread, else queued there; either way
  // in the order posted.
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        // Takes back the ownership given up by release() below, so the Delivery is freed after its
        // one run.
        const std::unique_ptr<Delivery> d(static_cast<Delivery*>(data));
        d->to->deliver(d->channel, d->message);
        return G_SOURCE_REMOVE;
      },
      delivery.release(), nullptr);
}

void PageMessages::deliver(const std::string& channel, const std::string& message) const {
  if (view_ == nullptr) return;
  const char* uri = webkit_web_view_get_uri(view_);
  // Checked on delivery, not on posting: a message queued before the page left the local origin is
  // dropped.
  if (uri == nullptr || !scheme::is_local_page(uri)) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  // The keys are the argument names under which the script body sees the two texts.
  g_variant_dict_insert(&arguments, "channel", "s", channel.c_str());
  g_variant_dict_insert(&arguments, "message", "s", message.c_str());
  GVariant* packed = g_variant_dict_end(&arguments);  // floating: the call takes it
  const std::string body(bridge::kReceiveMessage);
  webkit_web_view_call_async_javascript_function(view_, body.c_str(),
                                                 static_cast<gssize>(body.size()), packed, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tuvo::gtk
