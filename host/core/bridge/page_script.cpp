/*
 * Builds the JavaScript that gives a local page its bridge to the host, by filling the markers of
 * a fixed template with quoted values. In the page, invoke() posts a command as JSON text and
 * settles its promise from the reply, while receive() carries host messages the other way, to the
 * listeners of a channel. Close tasks and listeners are held in that script's closures, so they
 * belong to one loaded document and are gone after a reload.
 */
#include "bridge/page_script.hpp"

#include <nlohmann/json.hpp>

#include "scheme/local_origin.hpp"

namespace tuvo::bridge {
namespace {

// A JavaScript string literal (JSON is a subset of JavaScript expressions).
std::string js_string(std::string_view text) {
  // The dump includes the surrounding quotes, so the template's markers stand bare: a"b goes in as
  // "a\"b". The replace handler keeps malformed UTF-8 from throwing here.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
}

// The origin and handler checks come first, so other origins get no global, and a second run
// leaves the first one's tasks and listeners in place. A reply {"ok":true,"value":3} resolves to
// 3; {"ok":false,"error":"x"} rejects with the string x. Wrapping each close task in a new Promise
// turns a synchronous throw into a rejection, which allSettled still counts. Each listen() call
// stores its own wrapper, so a function registered twice runs twice and is removed separately.
// receive() loops over a copy because listeners may change the set.
constexpr std::string_view kTemplate = R"js((() => {
  "use strict";
  if (location.origin !== @LOCAL@) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers[@HANDLER@];
  if (!handler || window.__TUVO_HOST__) return;
  const post = handler.postMessage.bind(handler);
  const asText = (error) =>
    typeof error === "string" ? error : error && error.message ? String(error.message) : String(error);
  const invoke = (command, args) => {
    let message;
    try {
      message = JSON.stringify({ command: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(asText(error));
    }
    return post(message).then(
      (reply) => {
        const envelope = JSON.parse(reply);
        if (envelope.ok) return envelope.value;
        throw String(envelope.error);
      },
      (error) => {
        throw asText(error);
      },
    );
  };
  // Work the page needs done before its window closes (pending writes); the
  // host runs every task, waits until each has settled (for a bounded time),
  // and only then closes the window and ends the process.
  const closeTasks = new Set();
  const beforeClose = (task) => {
    if (typeof task !== "function") throw new TypeError("beforeClose takes a function");
    closeTasks.add(task);
    return () => {
      closeTasks.delete(task);
    };
  };
  const runBeforeClose = () =>
    Promise.allSettled([...closeTasks].map((task) => new Promise((done) => done(task())))).then(
      (outcomes) => outcomes.length,
    );
  // Messages the host sends unasked (the event stream's), by channel. The
  // host calls receive(channel, text) in order; each listener gets the parsed
  // message, and one that throws does not keep it from the others.
  const channels = new Map();
  const listen = (channel, listener) => {
    if (typeof listener !== "function") throw new TypeError("listen takes a function");
    const name = String(channel);
    const entry = (message) => listener(message);
    if (!channels.has(name)) channels.set(name, new Set());
    channels.get(name).add(entry);
    return () => {
      const set = channels.get(name);
      if (set) set.delete(entry);
    };
  };
  const receive = (channel, text) => {
    const set = channels.get(String(channel));
    if (!set || set.size === 0) return;
    let message;
    try {
      message = JSON.parse(text);
    } catch (error) {
      return;
    }
    for (const listener of [...set]) {
      try {
        listener(message);
      } catch (error) {
        console.error(error);
      }
    }
  };
  Object.defineProperty(window, "__TUVO_HOST__", {
    value: Object.freeze({
      invoke,
      serviceOrigin: @ORIGIN@,
      version: @VERSION@,
      beforeClose,
      runBeforeClose,
      listen,
      receive,
    }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)js";

void replace(std::string& text, std::string_view marker, const std::string& value) {
  // Only the first occurrence is filled, which is enough because each marker stands once in the
  // template. An absent marker leaves the text unchanged.
  const auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

}  // namespace

std::string page_script(const HostSettings& settings) {
  std::string script(kTemplate);
  // Last marker first, so an inserted value can never be taken for a marker.
  replace(script, "@VERSION@", js_string(settings.host_version));
  replace(script, "@ORIGIN@", js_string(settings.service_origin));
  replace(script, "@HANDLER@", js_string(kMessageHandlerName));
  replace(script, "@LOCAL@", js_string(scheme::kOrigin));
  return script;
}

}  // namespace tuvo::bridge
