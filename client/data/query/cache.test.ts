import { QueryObserver, onlineManager, type QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError, request } from "../../protocol";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { STALE_TIME, createAppQueryClient } from "./client";
import { READ_FALLBACK, WRITE_FALLBACK } from "./errorPolicy";
import { qk } from "./keys";
import { REFRESH_KEYS, invalidateFamilies, refreshAfterChange } from "./refresh";
import { runWrite } from "./writeRunner";

const envelope = (status: number, message?: string) =>
  new Response(JSON.stringify({ error: { code: "E", ...(message ? { message } : {}) } }), {
    status,
  });

function setup() {
  const shown: { message: string; fallback: string }[] = [];
  const client = createAppQueryClient({
    showError: (error, fallback) =>
      shown.push({ message: error instanceof Error ? error.message : "", fallback }),
  });
  // As the provider does for the running interface: follow focus and connectivity.
  client.mount();
  return { client, shown };
}

/** An observer, as a mounted view would hold one; returns its unsubscribe. */
function observe(client: QueryClient, queryKey: readonly unknown[], queryFn: () => unknown) {
  const observer = new QueryObserver(client, {
    queryKey,
    queryFn: () => Promise.resolve(queryFn()),
  });
  return observer.subscribe(() => {});
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  onlineManager.setOnline(true);
});

describe("global error policy", () => {
  it.each([
    { status: 401, toast: false },
    { status: 404, toast: false },
    { status: 502, toast: false },
    { status: 503, toast: false },
    { status: 504, toast: false },
    { status: 500, toast: true },
    { status: 403, toast: true },
    { status: 422, toast: true },
  ])("a read failing with $status toasts: $toast", async ({ status, toast }) => {
    installFakeFetch(() => envelope(status, "Service says no"));
    const { client, shown } = setup();
    await client.prefetchQuery({ queryKey: ["labels"], queryFn: () => fetchVia("/api/labels") });
    expect(shown).toEqual(toast ? [{ message: "Service says no", fallback: READ_FALLBACK }] : []);
  });

  it("a read that never reached the service is silent", async () => {
    installFakeFetch(() => Promise.reject(new TypeError("offline")));
    const { client, shown } = setup();
    await client.prefetchQuery({ queryKey: ["labels"], queryFn: () => fetchVia("/api/labels") });
    expect(shown).toEqual([]);
  });

  it("a failure without a message gets the fixed sentence", async () => {
    const { client, shown } = setup();
    await client.prefetchQuery({
      queryKey: ["goals"],
      queryFn: () => Promise.reject(new ApiError(500, "ERROR", "")),
    });
    expect(shown).toEqual([{ message: "", fallback: READ_FALLBACK }]);
  });

  it("cancelling a fetch restores the entry and raises nothing", async () => {
    const { client, shown } = setup();
    client.setQueryData(["labels"], ["old"]);
    const pending = client.fetchQuery({
      queryKey: ["labels"],
      queryFn: () => new Promise<string[]>(() => {}),
      staleTime: 0,
    });
    await client.cancelQueries({ queryKey: ["labels"] });
    await expect(pending).resolves.toEqual(["old"]);
    expect(client.getQueryState(["labels"])).toMatchObject({
      data: ["old"],
      fetchStatus: "idle",
      status: "success",
    });
    expect(shown).toEqual([]);
  });
});

describe("the shared write runner", () => {
  it.each([
    { error: new ApiError(401, "E", "x"), toast: false },
    { error: new ApiError(404, "E", "x"), toast: false },
    { error: new ApiError(503, "E", "Down"), toast: true },
    { error: new ApiError(0, "NETWORK", "Network request failed"), toast: true },
    { error: new ApiError(500, "E", ""), toast: true },
  ])("a write failing with $error.status toasts: $toast", async ({ error, toast }) => {
    const { client, shown } = setup();
    await expect(runWrite(client, () => Promise.reject(error))).resolves.toBeUndefined();
    expect(shown).toEqual(toast ? [{ message: error.message, fallback: WRITE_FALLBACK }] : []);
  });

  it("waits while offline and runs when connectivity returns", async () => {
    const { client } = setup();
    onlineManager.setOnline(false);
    const write = vi.fn(() => Promise.resolve("saved"));
    const result = runWrite(client, write);
    await flush();
    expect(write).not.toHaveBeenCalled();
    onlineManager.setOnline(true);
    await expect(result).resolves.toBe("saved");
  });

  it("other failed writes are left to their callers", async () => {
    const { client, shown } = setup();
    await client
      .getMutationCache()
      .build(client, { mutationFn: () => Promise.reject(new ApiError(500, "E", "x")) })
      .execute(undefined)
      .catch(() => {});
    expect(shown).toEqual([]);
  });
});

describe("cache behaviour", () => {
  it("a read that would fetch while offline waits, keeps serving cached data, then runs", async () => {
    const { client } = setup();
    client.setQueryData(["lists"], ["cached"], { updatedAt: 0 });
    onlineManager.setOnline(false);
    const fetcher = vi.fn(() => ["fresh"]);
    observe(client, ["lists"], fetcher);
    await flush();
    expect(fetcher).not.toHaveBeenCalled();
    expect(client.getQueryState(["lists"])).toMatchObject({
      fetchStatus: "paused",
      data: ["cached"],
    });
    onlineManager.setOnline(true);
    await flush();
    expect(fetcher).toHaveBeenCalledTimes(1);
    expect(client.getQueryData(["lists"])).toEqual(["fresh"]);
  });

  it("serves fresh data for five minutes without refetching", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    const { client } = setup();
    client.setQueryData(["labels"], []);
    const fetcher = vi.fn(() => []);
    observe(client, ["labels"], fetcher)();
    vi.setSystemTime(Date.now() + STALE_TIME - 1);
    observe(client, ["labels"], fetcher)();
    expect(fetcher).not.toHaveBeenCalled();
    vi.setSystemTime(Date.now() + 2);
    observe(client, ["labels"], fetcher);
    expect(fetcher).toHaveBeenCalledTimes(1);
  });

  it("invalidating [tasks] refetches open task entries now and the others when next shown", async () => {
    const { client } = setup();
    const keys = [
      qk.taskTree("l1", "list", false, false),
      qk.ganttTree("l1", "list"),
      qk.filterTasks("today"),
      qk.calendarTasks(),
      qk.goalLinkedTasks(),
    ];
    for (const key of keys) client.setQueryData(key, []);
    client.setQueryData(qk.statuses(), []);
    const open = vi.fn(() => ["open"]);
    observe(client, keys[0], open);
    await flush();

    await client.invalidateQueries({ queryKey: qk.tasks() });
    expect(open).toHaveBeenCalledTimes(1);
    for (const key of keys.slice(1)) {
      expect(client.getQueryState(key)).toMatchObject({ isInvalidated: true, fetchStatus: "idle" });
    }
    expect(client.getQueryState(qk.statuses())?.isInvalidated).toBe(false);

    const later = vi.fn(() => ["later"]);
    observe(client, keys[2], later);
    await flush();
    expect(later).toHaveBeenCalledTimes(1);
  });

  it("invalidating [notes] reaches the vault and the archive", async () => {
    const { client } = setup();
    client.setQueryData(qk.notes({}), []);
    client.setQueryData(qk.notes({ archived: true }), []);
    client.setQueryData(qk.note("n"), {});
    await client.invalidateQueries({ queryKey: ["notes"] });
    expect(client.getQueryState(qk.notes({}))?.isInvalidated).toBe(true);
    expect(client.getQueryState(qk.notes({ archived: true }))?.isInvalidated).toBe(true);
    expect(client.getQueryState(qk.note("n"))?.isInvalidated).toBe(false);
  });

  it("the refresh set reaches its families and leaves statuses, types and details alone", async () => {
    const { client } = setup();
    for (const family of REFRESH_KEYS) client.setQueryData([family, "x"], 1);
    const untouched = [qk.statuses(), qk.taskTypes(), qk.searchResults("q"), qk.taskComments("t")];
    for (const key of untouched) client.setQueryData(key, 1);
    await refreshAfterChange(client);
    for (const family of REFRESH_KEYS) {
      expect(client.getQueryState([family, "x"])?.isInvalidated).toBe(true);
    }
    for (const key of untouched) expect(client.getQueryState(key)?.isInvalidated).toBe(false);
  });

  it("invalidation completes when the refetches it started have finished", async () => {
    const { client } = setup();
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    observe(client, ["goals"], () => gate.then(() => "v2"));
    await flush();
    release();
    await flush();
    let second!: () => void;
    const gate2 = new Promise<void>((r) => (second = r));
    client
      .getQueryCache()
      .find({ queryKey: ["goals"] })!
      .setOptions({
        queryKey: ["goals"],
        queryFn: () => gate2.then(() => "v3"),
      });
    let done = false;
    const invalidation = invalidateFamilies(client, ["goals"]).then(() => (done = true));
    await flush();
    expect(done).toBe(false);
    second();
    await invalidation;
    expect(client.getQueryData(["goals"])).toBe("v3");
  });

  it("a refetch with equal parts keeps their identity", async () => {
    const { client } = setup();
    const first = [
      { id: "a", children: [{ id: "b" }] },
      { id: "c", children: [] },
    ];
    await client.fetchQuery({ queryKey: ["t"], queryFn: () => first });
    const before = client.getQueryData<typeof first>(["t"])!;
    const changed = [
      { id: "a", children: [{ id: "b" }] },
      { id: "c", children: [{ id: "d" }] },
    ];
    await client.fetchQuery({ queryKey: ["t"], queryFn: () => changed, staleTime: 0 });
    const after = client.getQueryData<typeof first>(["t"])!;
    expect(after[0]).toBe(before[0]);
    expect(after[1]).not.toBe(before[1]);
  });
});

function fetchVia(path: string) {
  return request("GET", path.replace(/^\/api/, ""));
}
