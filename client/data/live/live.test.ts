import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EventStreamHandlers, EventStreamOpener } from "../../protocol";
import { COALESCE_MS, MAX_COALESCE_MS } from "./coalescer";
import { startLiveUpdates, type RealtimeEnvironment } from "./realtime";
import { ALL_KEYS } from "./scopes";
import { RECONNECT_MAX_MS, startStreamMode } from "./streamMode";

const ME = "client-me";

/** A stand-in for the event stream: the test opens, feeds and ends each connection. */
function fakeStreams() {
  const opened: { handlers: EventStreamHandlers; closed: boolean }[] = [];
  const open: EventStreamOpener = (handlers) => {
    const connection = { handlers, closed: false };
    opened.push(connection);
    return { close: () => void (connection.closed = true) };
  };
  const last = () => {
    const connection = opened.at(-1);
    if (!connection) throw new Error("no stream was opened");
    return connection;
  };
  return {
    open,
    opened,
    last,
    send: (event: unknown) =>
      last().handlers.onMessage(typeof event === "string" ? event : JSON.stringify(event)),
  };
}

/** The connectivity signal, switched by the test. */
function connectivity() {
  const listeners = new Set<() => void>();
  const state = { online: true };
  return {
    state,
    onReconnect: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    isOnline: () => state.online,
    reconnect: () => {
      state.online = true;
      for (const listener of [...listeners]) listener();
    },
  };
}

/** Stream mode with an invalidation spy; returns what the test drives. */
function streamMode({ restored = false } = {}) {
  const streams = fakeStreams();
  const net = connectivity();
  const invalidate = vi.fn<(families: readonly string[]) => void>();
  const stop = startStreamMode({
    open: streams.open,
    invalidate,
    clientId: ME,
    onReconnect: net.onReconnect,
    isOnline: net.isOnline,
    restored,
    random: () => 0.5,
  });
  const flushed = () => invalidate.mock.calls.map(([families]) => [...families].sort());
  return { streams, net, invalidate, stop, flushed };
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("stream mode: events to families", () => {
  /** A cache holding one entry of every family named below, observed so refetches show. */
  function seededCache() {
    const cache = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const keys = [
      ["tasks", "tree", "l1", "list", false, false],
      ["board", "list", "l1", "status"],
      ["dashboard", []],
      ["subtree", "t1"],
      ["links", "t1"],
      ["backlinks", "t1"],
      ["attachments", "t1"],
      ["taskComments", "t1"],
      ["lists"],
      ["statuses"],
      ["labels"],
      ["notes", {}],
      ["note", "n1"],
      ["activeTimer"],
      ["me"],
    ];
    for (const key of keys) cache.setQueryData(key, { key });
    return cache;
  }

  function invalidatedFamilies(cache: QueryClient): string[] {
    return cache
      .getQueryCache()
      .getAll()
      .filter((query) => query.state.isInvalidated)
      .map((query) => String(query.queryKey[0]))
      .sort();
  }

  it.each([
    {
      scope: "tasks",
      families: ["attachments", "backlinks", "board", "dashboard", "links", "subtree", "tasks"],
    },
    { scope: "lists", families: ["board", "dashboard", "lists", "tasks"] },
    { scope: "statuses", families: ["board", "statuses"] },
    { scope: "notes", families: ["note", "notes"] },
    { scope: "time", families: ["activeTimer"] },
    { scope: "nonsense", families: [] },
    {
      scope: "all",
      families: [
        "activeTimer",
        "backlinks",
        "board",
        "dashboard",
        "links",
        "lists",
        "me",
        "note",
        "notes",
        "subtree",
        "tasks",
      ],
    },
  ])("a $scope event invalidates $families", async ({ scope, families }) => {
    const cache = seededCache();
    const streams = fakeStreams();
    const net = connectivity();
    const environment: RealtimeEnvironment = { opener: streams.open, clientId: ME, ...net };
    const live = startLiveUpdates(cache, environment);
    expect(live.mode).toBe("stream");
    streams.last().handlers.onOpen();
    streams.send({ scope, origin: "another-window" });
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(invalidatedFamilies(cache)).toEqual(families);
    live.stop();
  });

  it("a notes event refetches the open note", async () => {
    const cache = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    let body = "first";
    const fetchNote = vi.fn(async () => ({ id: "n1", content: body }));
    const observer = new QueryObserver(cache, {
      queryKey: ["note", "n1"],
      queryFn: fetchNote,
      staleTime: 300_000,
    });
    const seen: unknown[] = [];
    const unsubscribe = observer.subscribe((result) => seen.push(result.data));
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchNote).toHaveBeenCalledTimes(1);

    const streams = fakeStreams();
    const live = startLiveUpdates(cache, { opener: streams.open, clientId: ME, ...connectivity() });
    streams.last().handlers.onOpen();
    body = "written on the phone";
    streams.send({ scope: "notes" });
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(fetchNote).toHaveBeenCalledTimes(2);
    expect(seen.at(-1)).toEqual({ id: "n1", content: "written on the phone" });
    unsubscribe();
    live.stop();
  });

  it.each([
    { name: "this window's own change", data: JSON.stringify({ scope: "tasks", origin: ME }) },
    { name: "data that is not JSON", data: "tasks changed" },
    { name: "an event without a scope", data: JSON.stringify({ origin: "x" }) },
    { name: "a scope that is not text", data: JSON.stringify({ scope: 7 }) },
  ])("$name changes nothing", async ({ data }) => {
    const { streams, invalidate, stop } = streamMode();
    streams.last().handlers.onOpen();
    streams.send(data);
    await vi.advanceTimersByTimeAsync(MAX_COALESCE_MS * 2);
    expect(invalidate).not.toHaveBeenCalled();
    stop();
  });
});

describe("stream mode: coalescing", () => {
  it("a single event flushes after 120 ms", async () => {
    const { streams, invalidate, stop } = streamMode();
    streams.last().handlers.onOpen();
    streams.send({ scope: "goals" });
    await vi.advanceTimersByTimeAsync(COALESCE_MS - 1);
    expect(invalidate).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(invalidate).toHaveBeenCalledWith(["goals"]);
    stop();
  });

  it("ten events 50 ms apart flush once, 500 ms after the first", async () => {
    const { streams, invalidate, stop, flushed } = streamMode();
    streams.last().handlers.onOpen();
    for (let i = 0; i < 10; i++) {
      streams.send({ scope: i % 2 ? "tasks" : "goals" });
      await vi.advanceTimersByTimeAsync(i < 9 ? 50 : 0);
    }
    // The last came at 450 ms.
    await vi.advanceTimersByTimeAsync(MAX_COALESCE_MS - 450 - 1);
    expect(invalidate).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(flushed()).toEqual([
      ["attachments", "backlinks", "board", "dashboard", "goals", "links", "subtree", "tasks"],
    ]);
    await vi.advanceTimersByTimeAsync(MAX_COALESCE_MS * 2);
    expect(invalidate).toHaveBeenCalledTimes(1);
    stop();
  });

  it("stopping cancels a pending flush and closes the stream", async () => {
    const { streams, invalidate, stop } = streamMode();
    streams.last().handlers.onOpen();
    streams.send({ scope: "tasks" });
    stop();
    await vi.advanceTimersByTimeAsync(RECONNECT_MAX_MS * 2);
    expect(invalidate).not.toHaveBeenCalled();
    expect(streams.last().closed).toBe(true);
    expect(streams.opened).toHaveLength(1);
  });
});

describe("stream mode: reconnecting", () => {
  it("the first opening changes nothing; a reopening after a drop resyncs once", async () => {
    const { streams, stop, flushed } = streamMode();
    streams.last().handlers.onOpen();
    await vi.advanceTimersByTimeAsync(MAX_COALESCE_MS);
    expect(flushed()).toEqual([]);

    streams.last().handlers.onClose({});
    await vi.advanceTimersByTimeAsync(1_200);
    expect(streams.opened).toHaveLength(2);
    streams.last().handlers.onOpen();
    streams.send({ scope: "goals" });
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(flushed()).toEqual([[...ALL_KEYS].sort()]);
    stop();
  });

  it("after a start from the offline snapshot, the first opening catches up too", async () => {
    // The stored rows are what this device saw last; changes made since then (another device,
    // an event that came in just before a reload) were never fetched.
    const { streams, stop, flushed } = streamMode({ restored: true });
    streams.last().handlers.onOpen();
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(flushed()).toEqual([[...ALL_KEYS].sort()]);
    stop();
  });

  it("waits longer after each failure in a row, at most 30 s, and starts over after an opening", async () => {
    const { streams, stop } = streamMode();
    const waits: number[] = [];
    let at = Date.now();
    for (let failure = 1; failure <= 8; failure++) {
      streams.last().handlers.onClose({ status: 503 });
      const before = streams.opened.length;
      while (streams.opened.length === before) await vi.advanceTimersByTimeAsync(100);
      waits.push(Date.now() - at);
      at = Date.now();
    }
    expect(waits).toEqual([1_000, 2_000, 4_000, 8_000, 16_000, 30_000, 30_000, 30_000]);

    streams.last().handlers.onOpen();
    streams.last().handlers.onClose({});
    await vi.advanceTimersByTimeAsync(1_000);
    expect(streams.opened).toHaveLength(10);
    stop();
  });

  it("offline, it waits for connectivity, then reopens at once and resyncs", async () => {
    const { streams, net, stop, flushed } = streamMode();
    streams.last().handlers.onOpen();
    net.state.online = false;
    streams.last().handlers.onClose({});
    await vi.advanceTimersByTimeAsync(RECONNECT_MAX_MS * 4);
    expect(streams.opened).toHaveLength(1);

    net.reconnect();
    expect(streams.opened).toHaveLength(2);
    streams.last().handlers.onOpen();
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(flushed()).toEqual([[...ALL_KEYS].sort()]);
    stop();
  });

  it("connectivity returning replaces a stream that may have died meanwhile", async () => {
    const { streams, net, stop, flushed } = streamMode();
    const first = streams.last();
    first.handlers.onOpen();
    net.reconnect();
    expect(first.closed).toBe(true);
    // The old stream's late words count for nothing.
    first.handlers.onMessage(JSON.stringify({ scope: "goals" }));
    first.handlers.onClose({});
    streams.last().handlers.onOpen();
    await vi.advanceTimersByTimeAsync(COALESCE_MS);
    expect(flushed()).toEqual([[...ALL_KEYS].sort()]);
    expect(streams.opened).toHaveLength(2);
    stop();
  });

  it("a stream refused with 401 asks the session entry again", async () => {
    const cache = new QueryClient();
    cache.setQueryData(["me"], { id: "u1" });
    const streams = fakeStreams();
    const live = startLiveUpdates(cache, { opener: streams.open, clientId: ME, ...connectivity() });
    streams.last().handlers.onClose({ status: 401 });
    expect(cache.getQueryState(["me"])?.isInvalidated).toBe(true);
    live.stop();
  });
});

describe("resync mode", () => {
  it("going offline and online again invalidates the resync set once; nothing while online", async () => {
    const cache = new QueryClient();
    for (const family of ["tasks", "note", "statuses", "focus", "me"]) {
      cache.setQueryData([family], {});
    }
    const net = connectivity();
    const live = startLiveUpdates(cache, { opener: null, clientId: ME, ...net });
    expect(live.mode).toBe("resync");
    await vi.advanceTimersByTimeAsync(60_000);
    const invalidated = () =>
      cache
        .getQueryCache()
        .getAll()
        .filter((q) => q.state.isInvalidated)
        .map((q) => q.queryKey[0]);
    expect(invalidated()).toEqual([]);
    net.state.online = false;
    net.reconnect();
    expect(invalidated().sort()).toEqual(["me", "note", "tasks"]);
    live.stop();
    cache.setQueryData(["tasks"], {});
    net.reconnect();
    expect(invalidated().sort()).toEqual(["me", "note"]);
  });

  it("after a start from the offline snapshot, the resync set is invalidated once at start", () => {
    const cache = new QueryClient();
    for (const family of ["tasks", "statuses"]) cache.setQueryData([family], {});
    const live = startLiveUpdates(cache, {
      opener: null,
      clientId: ME,
      ...connectivity(),
      restored: true,
    });
    const invalidated = cache
      .getQueryCache()
      .getAll()
      .filter((q) => q.state.isInvalidated)
      .map((q) => q.queryKey[0]);
    expect(invalidated).toEqual(["tasks"]);
    live.stop();
  });
});
