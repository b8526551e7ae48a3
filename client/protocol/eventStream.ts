// The service's change-event stream (GET {API root}/events, server-sent events), as this document
// can open it: in a browser served by the service, an EventSource with the session cookie; inside
// the desktop host, the host's own stream, opened with its transport and cookie jar and delivered
// through the bridge. A document that can do neither gets no opener.
//
// A connection reports its opening, each message's data and its end once; it never reconnects by
// itself (the caller decides when to try again).

import { openHostEventStream, hostCarriesEventStream } from "./hostEventStream";
import { apiUrl, isBundledShell } from "./origin";

/** The stream's path under the API root. */
export const EVENTS_PATH = "/events";

export interface EventStreamEnd {
  /** The service's answer when it refused the stream (401 after the session ended, 503, ...). */
  status?: number;
}

export interface EventStreamHandlers {
  /** The stream is open: events from now on will arrive. */
  onOpen(): void;
  /** The data of one message. */
  onMessage(data: string): void;
  /** The stream failed to open or ended; called once, and nothing more follows. */
  onClose(end: EventStreamEnd): void;
}

export interface EventStreamConnection {
  /** Closes the stream; no handler runs after this. */
  close(): void;
}

export type EventStreamOpener = (handlers: EventStreamHandlers) => EventStreamConnection;

/** An EventSource on `url`, closed at its first error instead of retrying on its own. */
export function openBrowserEventStream(
  url: string,
  handlers: EventStreamHandlers,
): EventStreamConnection {
  const source = new EventSource(url, { withCredentials: true });
  let closed = false;
  source.onopen = () => {
    if (!closed) handlers.onOpen();
  };
  source.onmessage = (event: MessageEvent<unknown>) => {
    if (!closed) handlers.onMessage(String(event.data));
  };
  source.onerror = () => {
    if (closed) return;
    closed = true;
    source.close();
    handlers.onClose({});
  };
  return {
    close() {
      closed = true;
      source.close();
    },
  };
}

/** How this document opens the event stream, or null when it cannot (then it resynchronises). */
export function eventStreamOpener(): EventStreamOpener | null {
  const url = apiUrl(EVENTS_PATH);
  if (isBundledShell()) {
    return hostCarriesEventStream() ? (handlers) => openHostEventStream(url, handlers) : null;
  }
  if (typeof EventSource === "undefined") return null;
  return (handlers) => openBrowserEventStream(url, handlers);
}
