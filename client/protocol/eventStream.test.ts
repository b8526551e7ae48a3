import { afterEach, describe, expect, it, vi } from "vitest";
import type { EventStreamHandlers } from "./eventStream";
import type { HostBridge } from "./hostBridge";
import { freshProtocol, removeFakeHost, setDocumentUrl } from "./testing/fakeHost";

const BUILT_ORIGIN = "http://127.0.0.1:8787"; // __SERVICE_ORIGIN__ in the test build

/** A host bridge that carries the event stream: records commands, delivers what the test sends. */
function streamingHost(options: { refuseOpen?: boolean } = {}) {
  const invoked: { command: string; args: Record<string, unknown> }[] = [];
  const listeners = new Map<string, Set<(message: unknown) => void>>();
  const bridge: HostBridge = {
    serviceOrigin: BUILT_ORIGIN,
    invoke: async <T>(command: string, args: Record<string, unknown>) => {
      invoked.push({ command, args });
      if (options.refuseOpen && command === "event_stream_open") throw "no transport";
      return null as T;
    },
    listen(channel, listener) {
      const set = listeners.get(channel) ?? new Set();
      listeners.set(channel, set);
      set.add(listener);
      return () => void set.delete(listener);
    },
  };
  window.__TUVO_HOST__ = bridge;
  return {
    invoked,
    deliver: (message: unknown) =>
      listeners.get("event_stream")?.forEach((listener) => listener(message)),
    listening: () => listeners.get("event_stream")?.size ?? 0,
  };
}

function recorder() {
  const seen: string[] = [];
  const handlers: EventStreamHandlers = {
    onOpen: () => seen.push("open"),
    onMessage: (data) => seen.push(`message ${data}`),
    onClose: (end) => seen.push(`closed ${end.status ?? "-"}`),
  };
  return { seen, handlers };
}

/** A stand-in EventSource: the test fires its events. */
class FakeEventSource {
  static made: FakeEventSource[] = [];
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  closed = false;
  constructor(
    readonly url: string,
    readonly init: { withCredentials?: boolean },
  ) {
    FakeEventSource.made.push(this);
  }
  close() {
    this.closed = true;
  }
}

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
  FakeEventSource.made = [];
  setDocumentUrl("http://localhost:3000/");
});

describe("which stream this document opens", () => {
  it("inside a host that carries it: the host's, for the service's absolute address", async () => {
    setDocumentUrl("tuvo://localhost/index.html");
    const host = streamingHost();
    const p = await freshProtocol();
    const open = p.eventStreamOpener();
    expect(open).not.toBeNull();
    open?.(recorder().handlers);
    await Promise.resolve();
    expect(host.invoked).toEqual([
      {
        command: "event_stream_open",
        args: { stream: expect.any(String), url: `${BUILT_ORIGIN}/api/events` },
      },
    ]);
  });

  it("inside a host that does not: none (resync mode)", async () => {
    setDocumentUrl("tuvo://localhost/index.html");
    window.__TUVO_HOST__ = { serviceOrigin: BUILT_ORIGIN, invoke: async () => null as never };
    const p = await freshProtocol();
    expect(p.eventStreamOpener()).toBeNull();
  });

  it("in a browser served by the service: an EventSource on the same origin", async () => {
    setDocumentUrl(`${BUILT_ORIGIN}/lists/x`);
    vi.stubGlobal("EventSource", FakeEventSource);
    const p = await freshProtocol();
    p.eventStreamOpener()?.(recorder().handlers);
    expect(FakeEventSource.made.map((s) => [s.url, s.init])).toEqual([
      ["/api/events", { withCredentials: true }],
    ]);
  });

  it("in a browser without EventSource: none", async () => {
    vi.stubGlobal("EventSource", undefined);
    const p = await freshProtocol();
    expect(p.eventStreamOpener()).toBeNull();
  });
});

describe("the host's stream", () => {
  async function opened(options: { refuseOpen?: boolean } = {}) {
    setDocumentUrl("tuvo://localhost/index.html");
    const host = streamingHost(options);
    const { openHostEventStream } = await import("./hostEventStream");
    const { seen, handlers } = recorder();
    const connection = openHostEventStream(`${BUILT_ORIGIN}/api/events`, handlers);
    await Promise.resolve();
    const stream = host.invoked[0]?.args.stream;
    return { host, seen, connection, stream };
  }

  it("passes on its own stream's opening, unnamed messages and end, and nothing after", async () => {
    const { host, seen, stream } = await opened();
    host.deliver({ stream: "an-older-document", type: "message", data: "stale" });
    host.deliver({ stream, type: "open", status: 200 });
    host.deliver({ stream, type: "message", event: "message", data: '{"scope":"tasks"}' });
    host.deliver({ stream, type: "message", event: "ping", data: "named" });
    host.deliver({ stream, type: "message", data: '{"scope":"notes"}' });
    host.deliver("not a message");
    host.deliver({ stream, type: "closed", status: 401, error: "unauthorized" });
    host.deliver({ stream, type: "message", data: "late" });
    expect(seen).toEqual([
      "open",
      'message {"scope":"tasks"}',
      'message {"scope":"notes"}',
      "closed 401",
    ]);
    expect(host.listening()).toBe(0);
  });

  it("a connection failure before any answer ends it without a status", async () => {
    const { host, seen, stream } = await opened();
    host.deliver({ stream, type: "closed", status: 0, error: "Couldn't connect to server" });
    expect(seen).toEqual(["closed -"]);
  });

  it("closing tells the host and silences the stream", async () => {
    const { host, seen, connection, stream } = await opened();
    connection.close();
    host.deliver({ stream, type: "open", status: 200 });
    expect(seen).toEqual([]);
    expect(host.invoked.map((c) => [c.command, c.args.stream])).toEqual([
      ["event_stream_open", stream],
      ["event_stream_close", stream],
    ]);
  });

  it("a host that refuses to open it ends it", async () => {
    const { seen } = await opened({ refuseOpen: true });
    await Promise.resolve();
    expect(seen).toEqual(["closed -"]);
  });
});

describe("the browser's stream", () => {
  it("ends at its first error instead of retrying by itself", async () => {
    vi.stubGlobal("EventSource", FakeEventSource);
    const { openBrowserEventStream } = await import("./eventStream");
    const { seen, handlers } = recorder();
    openBrowserEventStream("/api/events", handlers);
    const [source] = FakeEventSource.made;
    source?.onopen?.();
    source?.onmessage?.({ data: '{"scope":"tasks"}' });
    source?.onerror?.();
    source?.onerror?.();
    source?.onmessage?.({ data: "late" });
    expect(seen).toEqual(["open", 'message {"scope":"tasks"}', "closed -"]);
    expect(source?.closed).toBe(true);
  });
});
