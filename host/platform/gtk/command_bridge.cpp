/*
 * Carries command messages from the page to the registry and the answers back. Each message is
 * wrapped in a completion first, then checked for origin, type and syntax, and finally dispatched
 * by name. The answer may come from another thread, so it is packed into a task and sent from the
 * main loop, where the WebKit and JavaScript objects are used. Installing the bridge connects the
 * handler and adds the script that gives local pages their side of it.
 */
#include "platform/gtk/command_bridge.hpp"

#include <jsc/jsc.h>

#include <memory>
#include <string>
#include <utility>

#include "bridge/invocation.hpp"
#include "bridge/page_script.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "scheme/local_origin.hpp"

namespace tuvo::gtk {
namespace {

// A pending reply to the page, held until the command answers.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;

  // Takes references of its own, because the answer may come after on_message has returned.
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  // Each object stands for one pair of references, so a copy or move would release them twice.
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  PendingReply(PendingReply&&) = delete;
  PendingReply& operator=(PendingReply&&) = delete;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }

  // Main thread only.
  void send(const bridge::CommandOutcome& outcome) const {
    const std::string envelope = bridge::reply_envelope(outcome);
    GObjectPtr<JSCValue> value(jsc_value_new_string(context, envelope.c_str()));
    // Rejections also go out as an ordinary return value; the envelope text tells the page which
    // outcome it is.
    webkit_script_message_reply_return_value(reply, value.get());
  }
};

// A reply travelling from whichever thread answered to the main loop.
struct ReplyTask {
  std::unique_ptr<PendingReply> pending;
  bridge::CommandOutcome outcome;
};

gboolean deliver_on_main(gpointer data) {
  // Takes back the ownership released when the task was queued, so the task and its references end
  // with this call. Removing the source keeps it from running again on freed memory.
  const std::unique_ptr<ReplyTask> task(static_cast<ReplyTask*>(data));
  task->pending->send(task->outcome);
  return G_SOURCE_REMOVE;
}

// Where a completion sends its answer. A completion delivers exactly once
// (an unanswered one rejects when dropped), so the pending reply is handed to
// the main loop exactly once and is only ever used and released there.
bridge::Completion completion_for(std::unique_ptr<PendingReply> pending) {
  // From here the lambda's single call is what frees the reply: a second call would free it twice,
  // and no call would leak it.
  PendingReply* owned = pending.release();
  return bridge::Completion([owned](bridge::CommandOutcome outcome) {
    auto task = std::make_unique<ReplyTask>(
        ReplyTask{std::unique_ptr<PendingReply>(owned), std::move(outcome)});
    // The null context is the default one, that of the main loop. When the caller already owns
    // that context the function runs at once, so a reply can be sent before dispatch returns.
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, deliver_on_main, task.release(),
                               nullptr);
  });
}

// What the message handler needs; the web view is watched weakly.
struct BridgeContext {
  // Not owned, so the registry must outlive the signal connection.
  const bridge::CommandRegistry* registry = nullptr;
  // GObject sets this to null when the view goes away.
  WebKitWebView* view = nullptr;
};

// Asks the view for its address at each message, so the answer follows navigation. A view that is
// gone or has no address counts as not local.
bool from_local_page(const BridgeContext& context) {
  if (context.view == nullptr) return false;
  const char* uri = webkit_web_view_get_uri(context.view);
  return uri != nullptr && scheme::is_local_page(uri);
}

gboolean on_message(WebKitUserContentManager* /*content*/, JSCValue* value,
                    WebKitScriptMessageReply* reply, gpointer user_data) {
  const auto* context = static_cast<const BridgeContext*>(user_data);
  // Created before the checks, so that each early return below has a way to answer the page.
  const bridge::Completion done =
      completion_for(std::make_unique<PendingReply>(reply, jsc_value_get_context(value)));

  if (!from_local_page(*context)) {
    done.reject("host commands are only available to the built-in interface");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    done.reject("invalid command message");
    return TRUE;
  }
  const GCharPtr text(jsc_value_to_string(value));
  auto parsed = bridge::parse_invocation(text.get());
  if (auto* error = std::get_if<bridge::CommandError>(&parsed)) {
    done.reject(std::move(error->message));
    return TRUE;
  }
  const auto& invocation = std::get<bridge::Invocation>(parsed);
  context->registry->dispatch(invocation.command, invocation.args, done);
  return TRUE;
}

// Runs when the signal connection is dropped. The weak pointer must go before the delete, or
// GObject would later write null into freed memory.
void free_bridge_context(gpointer data, GClosure* /*closure*/) {
  auto* context = static_cast<BridgeContext*>(data);
  if (context->view != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(context->view),
                                 reinterpret_cast<gpointer*>(&context->view));
  }
  delete context;
}

}  // namespace

void install_command_bridge(WebKitWebView* view, const bridge::CommandRegistry& registry,
                            const bridge::HostSettings& settings) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  auto context = std::make_unique<BridgeContext>(BridgeContext{&registry, view});
  // GObject keeps the address of this field, so the context has to stay where it is on the heap;
  // release() below hands over the same object.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&context->view));

  const std::string handler(bridge::kMessageHandlerName);
  const std::string signal = "script-message-with-reply-received::" + handler;
  // Connecting before the handler is registered means no message can arrive without a receiver.
  g_signal_connect_data(content, signal.c_str(), G_CALLBACK(on_message), context.release(),
                        free_bridge_context, GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(),
                                                                         nullptr);

  // Only pages of the local origin get the global.
  const std::string local_pages = std::string(scheme::kOrigin) + "/*";
  const gchar* const allow_list[] = {local_pages.c_str(), nullptr};
  const std::string source = bridge::page_script(settings);
  // The script runs before the page's own scripts, which can therefore rely on it, and only in the
  // top frame, so embedded frames do not get it.
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference to the script.
  webkit_user_script_unref(script);
}

}  // namespace tuvo::gtk
