import { QueryClient } from "@tanstack/react-query";
import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  MAX_AGE,
  WRITE_DEBOUNCE,
  createOfflineCache,
  persistedEntries,
  type BehindFlag,
} from "./offlineCache";
import { createSnapshotStore, type Snapshot, type SnapshotStore } from "./snapshotStore";

const T0 = Date.UTC(2025, 0, 6, 9, 0, 0);

/** A store that records each write (with the fake clock's time) and passes it through. */
function recordingStore(inner: SnapshotStore) {
  const writes: { at: number; snapshot: Snapshot }[] = [];
  const store: SnapshotStore = {
    read: () => inner.read(),
    remove: () => inner.remove(),
    write: (snapshot) => {
      writes.push({ at: Date.now(), snapshot });
      return inner.write(snapshot);
    },
  };
  return { store, writes };
}

function eventTargets() {
  const win = new EventTarget() as unknown as Window;
  let visibility: DocumentVisibilityState = "visible";
  const doc = new EventTarget() as unknown as Document;
  Object.defineProperty(doc, "visibilityState", { get: () => visibility });
  return {
    events: { window: win, document: doc },
    hide() {
      visibility = "hidden";
      doc.dispatchEvent(new Event("visibilitychange"));
    },
  };
}

const client = () => new QueryClient({ defaultOptions: { queries: { retry: false } } });

/** Lets fake-indexeddb's (real, not faked) setImmediate callbacks run their course. */
async function settle() {
  for (let i = 0; i < 20; i++) await new Promise<void>((resolve) => setImmediate(resolve));
}

describe("offline snapshot", () => {
  let factory: IDBFactory;

  beforeEach(() => {
    factory = new IDBFactory();
    localStorage.clear();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    vi.setSystemTime(T0);
  });
  afterEach(() => vi.useRealTimers());

  async function writeSnapshot(snapshot: Snapshot) {
    await createSnapshotStore(() => factory).write(snapshot);
  }

  function cacheFor(buildId = "aed00ac") {
    return createOfflineCache({
      store: createSnapshotStore(() => factory),
      buildId,
      now: () => Date.now(),
      events: null,
    });
  }

  it("restores keys, data and ages exactly as persisted", async () => {
    const source = client();
    source.setQueryData(["lists"], [{ id: "l1", name: "Home" }], { updatedAt: T0 - 60_000 });
    source.setQueryData(["notes", { archived: true }], [], { updatedAt: T0 - 5 });
    source.setQueryData(["me"], { id: "u1", email: "a@b.c" }, { updatedAt: T0 });
    await cacheFor().flush(source);

    const target = client();
    await cacheFor().restoreQueryCache(target);
    expect(target.getQueryData(["lists"])).toEqual([{ id: "l1", name: "Home" }]);
    expect(target.getQueryState(["lists"])?.dataUpdatedAt).toBe(T0 - 60_000);
    expect(target.getQueryData(["notes", { archived: true }])).toEqual([]);
    expect(target.getQueryData(["me"])).toEqual({ id: "u1", email: "a@b.c" });
  });

  it.each([
    { name: "24 hours old", age: MAX_AGE, buster: "aed00ac", kept: true },
    { name: "24 hours and 1 ms old", age: MAX_AGE + 1, buster: "aed00ac", kept: false },
    { name: "from another build, minutes old", age: 120_000, buster: "0ldb11d", kept: false },
    { name: "without a build id", age: 0, buster: undefined, kept: false },
  ])("a snapshot $name is kept: $kept", async ({ age, buster, kept }) => {
    await writeSnapshot({
      buster: buster as string,
      savedAt: T0 - age,
      state: [{ key: ["lists"], data: ["x"], dataUpdatedAt: T0 - age }],
    });
    const target = client();
    await cacheFor().restoreQueryCache(target);
    expect(target.getQueryData(["lists"])).toEqual(kept ? ["x"] : undefined);
    await settle();
    const left = await createSnapshotStore(() => factory).read();
    expect(left === undefined).toBe(!kept);
  });

  it("an entry invalidated but not refetched yet is stored stale; a restore says it restored", async () => {
    const source = client();
    source.setQueryData(["tasks", "tree"], [{ id: "t1" }], { updatedAt: T0 - 1_000 });
    source.setQueryData(["lists"], [], { updatedAt: T0 - 1_000 });
    // A change event arrived, but the page went away before the refetch answered.
    await source.invalidateQueries({ queryKey: ["tasks"], refetchType: "none" });
    await cacheFor().flush(source);

    const target = client();
    const offline = cacheFor();
    expect(offline.restoredFromSnapshot()).toBe(false);
    await offline.restoreQueryCache(target);
    expect(offline.restoredFromSnapshot()).toBe(true);
    expect(target.getQueryData(["tasks", "tree"])).toEqual([{ id: "t1" }]);
    expect(target.getQueryState(["tasks", "tree"])?.dataUpdatedAt).toBe(0);
    expect(target.getQueryState(["lists"])?.dataUpdatedAt).toBe(T0 - 1_000);
  });

  it("ignores a record that is not a snapshot and entries that are malformed", async () => {
    const raw = createSnapshotStore(() => factory);
    await raw.write({
      buster: "aed00ac",
      savedAt: T0,
      state: [
        { key: "lists", data: 1, dataUpdatedAt: T0 },
        { key: ["a"], dataUpdatedAt: T0 },
        { key: ["b"], data: 2, dataUpdatedAt: T0 },
      ],
    } as unknown as Snapshot);
    const target = client();
    await cacheFor().restoreQueryCache(target);
    expect(
      target
        .getQueryCache()
        .getAll()
        .map((q) => q.queryKey),
    ).toEqual([["b"]]);
  });

  it("keeps an entry already in the cache with newer data", async () => {
    await writeSnapshot({
      buster: "aed00ac",
      savedAt: T0,
      state: [
        { key: ["lists"], data: "old", dataUpdatedAt: T0 - 10 },
        { key: ["labels"], data: "stored", dataUpdatedAt: T0 - 10 },
      ],
    });
    const target = client();
    target.setQueryData(["lists"], "newer", { updatedAt: T0 });
    target.setQueryData(["labels"], "older", { updatedAt: T0 - 20 });
    await cacheFor().restoreQueryCache(target);
    expect(target.getQueryData(["lists"])).toBe("newer");
    expect(target.getQueryData(["labels"])).toBe("stored");
  });

  it("gives up after the time limit when the database never answers", async () => {
    const hanging = { open: () => ({}) as IDBOpenDBRequest } as unknown as IDBFactory;
    const offline = createOfflineCache({ store: createSnapshotStore(() => hanging), events: null });
    const target = client();
    let done = false;
    void offline.restoreQueryCache(target).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(1_499);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
    expect(target.getQueryCache().getAll()).toHaveLength(0);
  });

  it.each([
    { name: "no IndexedDB", source: () => undefined },
    {
      name: "an open that throws",
      source: () =>
        ({
          open: () => {
            throw new Error("denied");
          },
        }) as unknown as IDBFactory,
    },
  ])("with $name every entry point is a quiet no-op", async ({ source }) => {
    const offline = createOfflineCache({ store: createSnapshotStore(source), events: null });
    const c = client();
    c.setQueryData(["lists"], []);
    await expect(offline.restoreQueryCache(c)).resolves.toBeUndefined();
    await expect(offline.flush(c)).resolves.toBeUndefined();
    expect(() => offline.purgeQueryCache()).not.toThrow();
  });

  it("writes once, about a second after a burst of twenty changes settles", async () => {
    const { store, writes } = recordingStore(createSnapshotStore(() => factory));
    const offline = createOfflineCache({ store, buildId: "aed00ac", events: null });
    const c = client();
    offline.startPersistingQueryCache(c);
    for (let i = 0; i < 20; i++) {
      c.setQueryData(["tasks", "tree", "l1", "list", false, false], [i]);
      await vi.advanceTimersByTimeAsync(200);
    }
    const last = Date.now() - 200;
    expect(writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(WRITE_DEBOUNCE);
    expect(writes).toHaveLength(1);
    expect(writes[0].at).toBe(last + WRITE_DEBOUNCE);
    expect(writes[0].snapshot.state[0].data).toEqual([19]);
    expect(writes[0].snapshot.buster).toBe("aed00ac");
  });

  describe("a run that ends before its last changes are written", () => {
    /** A flag kept in memory, shared by the "runs" of one test as local storage would be. */
    function memoryFlag(): BehindFlag {
      let set = false;
      return { isSet: () => set, set: () => void (set = true), clear: () => void (set = false) };
    }
    const key = ["board", "l1"];

    async function run(
      behind: BehindFlag,
      change: (c: QueryClient) => void,
      writeBeforeEnd: boolean,
    ) {
      const offline = createOfflineCache({
        store: createSnapshotStore(() => factory),
        behind,
        events: null,
      });
      const c = client();
      await offline.restoreQueryCache(c);
      const stop = offline.startPersistingQueryCache(c);
      change(c);
      if (writeBeforeEnd) {
        await vi.advanceTimersByTimeAsync(WRITE_DEBOUNCE);
        await settle();
      }
      stop();
    }

    async function nextStart(behind: BehindFlag) {
      const target = client();
      await createOfflineCache({
        store: createSnapshotStore(() => factory),
        behind,
        events: null,
      }).restoreQueryCache(target);
      return target;
    }

    it.each([
      {
        ending: "its snapshot write never happened",
        writeBeforeEnd: false,
        shown: ["a"],
        stale: true,
      },
      {
        ending: "its snapshot holds every change",
        writeBeforeEnd: true,
        shown: ["b"],
        stale: false,
      },
    ])("when $ending, the next start shows $shown, stale: $stale", async (c) => {
      const behind = memoryFlag();
      await run(behind, (q) => q.setQueryData(key, ["a"], { updatedAt: T0 - 1_000 }), true);
      await run(behind, (q) => q.setQueryData(key, ["b"], { updatedAt: T0 }), c.writeBeforeEnd);

      const target = await nextStart(behind);
      expect(target.getQueryData(key)).toEqual(c.shown);
      const age = target.getQueryState(key)?.dataUpdatedAt;
      expect(age === 0).toBe(c.stale);
      expect(behind.isSet()).toBe(c.stale);
    });

    it("a start from an outdated snapshot stays flagged until it writes one of its own", async () => {
      const behind = memoryFlag();
      await run(behind, (q) => q.setQueryData(key, ["a"]), false);
      await run(behind, () => {}, false);
      expect(behind.isSet()).toBe(true);
      await run(behind, (q) => q.setQueryData(key, ["c"]), true);
      expect(behind.isSet()).toBe(false);
    });

    it("uses the device's local storage by default", async () => {
      const offline = createOfflineCache({
        store: createSnapshotStore(() => factory),
        events: null,
      });
      const c = client();
      offline.startPersistingQueryCache(c);
      c.setQueryData(key, ["a"]);
      expect(localStorage.getItem("tuvo:snapshot-behind")).not.toBeNull();
      await vi.advanceTimersByTimeAsync(WRITE_DEBOUNCE);
      await settle();
      expect(localStorage.getItem("tuvo:snapshot-behind")).toBeNull();
    });
  });

  it("a second start does not add a second writer", async () => {
    const { store, writes } = recordingStore(createSnapshotStore(() => factory));
    const offline = createOfflineCache({ store, events: null });
    const c = client();
    offline.startPersistingQueryCache(c);
    offline.startPersistingQueryCache(c);
    c.setQueryData(["labels"], []);
    await vi.advanceTimersByTimeAsync(WRITE_DEBOUNCE * 2);
    expect(writes).toHaveLength(1);
  });

  it("hiding the window writes at once and cancels the pending timer", async () => {
    const { store, writes } = recordingStore(createSnapshotStore(() => factory));
    const { events, hide } = eventTargets();
    const offline = createOfflineCache({ store, events });
    const c = client();
    offline.startPersistingQueryCache(c);
    c.setQueryData(["labels"], [{ name: "home" }]);
    await vi.advanceTimersByTimeAsync(300);
    hide();
    expect(writes.map((w) => w.at)).toEqual([T0 + 300]);
    await vi.advanceTimersByTimeAsync(WRITE_DEBOUNCE * 3);
    expect(writes).toHaveLength(1);
  });

  it.each(["pagehide", "beforeunload"])("tear-down (%s) writes at once", async (type) => {
    const { store, writes } = recordingStore(createSnapshotStore(() => factory));
    const { events } = eventTargets();
    const offline = createOfflineCache({ store, events });
    const c = client();
    offline.startPersistingQueryCache(c);
    c.setQueryData(["labels"], []);
    events.window.dispatchEvent(new Event(type));
    expect(writes).toHaveLength(1);
  });

  it("persists successful entries only, null included", async () => {
    const c = client();
    c.setQueryData(["statuses"], null);
    await c
      .prefetchQuery({
        queryKey: ["goals"],
        queryFn: () => Promise.reject(new Error("500")),
      })
      .catch(() => {});
    void c.prefetchQuery({ queryKey: ["labels"], queryFn: () => new Promise(() => {}) });
    expect(persistedEntries(c).map((e) => e.key)).toEqual([["statuses"]]);
  });

  it("after the session reads signed out, only that entry is persisted", () => {
    const c = client();
    c.setQueryData(["lists"], [{ id: "secret" }]);
    c.setQueryData(["me"], null);
    expect(persistedEntries(c)).toEqual([{ key: ["me"], data: null, dataUpdatedAt: T0 }]);
  });

  it("after a purge, a restart restores nothing of the previous user", async () => {
    const first = client();
    first.setQueryData(["me"], { id: "u1" });
    first.setQueryData(["lists"], [{ id: "l1" }]);
    const offline = cacheFor();
    await offline.flush(first);
    offline.purgeQueryCache();
    await settle();

    const next = client();
    await cacheFor().restoreQueryCache(next);
    expect(next.getQueryCache().getAll()).toHaveLength(0);
  });
});
