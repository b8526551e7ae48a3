// The desktop host's event stream: the host opens the service's stream with its own transport (so
// with the session cookie of its jar) and hands each event to the page on the bridge's
// "event_stream" channel. The page names each stream it opens, so messages of an older stream
// (one a previous document opened) are never taken for this one's.
//
// Commands: "event_stream_open" {stream, url} and "event_stream_close" {stream}. Messages:
// {stream, type: "open", status}, {stream, type: "message", event, data, id} and
// {stream, type: "closed", status?, error?}; the host opens one stream at a time and closes the
// previous one when asked for another.

import type { EventStreamConnection, EventStreamHandlers } from "./eventStream";
import { hostBridge } from "./hostBridge";
import { randomUuid } from "./uuid";

export const HOST_EVENT_CHANNEL = "event_stream";

interface HostStreamMessage {
  stream: string;
  type: "open" | "message" | "closed";
  event?: string;
  data?: string;
  status?: number;
}

function isStreamMessage(value: unknown): value is HostStreamMessage {
  if (typeof value !== "object" || value === null) return false;
  const message = value as Record<string, unknown>;
  return (
    typeof message.stream === "string" &&
    (message.type === "open" || message.type === "message" || message.type === "closed")
  );
}

let streams = 0;

function streamName(): string {
  streams += 1;
  return randomUuid() ?? `stream-${Date.now().toString(36)}-${streams}`;
}

/** True when the desktop host can open the event stream for the page. */
export function hostCarriesEventStream(): boolean {
  return typeof hostBridge()?.listen === "function";
}

/** Opens the event stream through the host (which must carry it: `hostCarriesEventStream`). */
export function openHostEventStream(
  url: string,
  handlers: EventStreamHandlers,
): EventStreamConnection {
  const bridge = hostBridge();
  const stream = streamName();
  let closed = false;
  let stopListening: () => void = () => {};

  const end = (status?: number) => {
    if (closed) return;
    closed = true;
    stopListening();
    handlers.onClose(status === undefined ? {} : { status });
  };

  if (!bridge?.listen) {
    queueMicrotask(() => end());
    return { close: () => void (closed = true) };
  }
  stopListening = bridge.listen(HOST_EVENT_CHANNEL, (message) => {
    if (closed || !isStreamMessage(message) || message.stream !== stream) return;
    if (message.type === "open") {
      handlers.onOpen();
    } else if (message.type === "message") {
      // Only unnamed events, as an EventSource's onmessage hears them.
      if ((message.event ?? "message") === "message" && typeof message.data === "string") {
        handlers.onMessage(message.data);
      }
    } else {
      end(typeof message.status === "number" && message.status > 0 ? message.status : undefined);
    }
  });
  bridge.invoke("event_stream_open", { stream, url }).catch(() => end());
  return {
    close() {
      if (closed) return;
      closed = true;
      stopListening();
      bridge.invoke("event_stream_close", { stream }).catch(() => {});
    },
  };
}
