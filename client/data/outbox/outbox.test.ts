import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../protocol";
import { installFakeService } from "../testing/fakeService";
import { taskRecord } from "../../protocol/testing/records";
import { deadLetterMessage } from "./deadLetterMessage";
import {
  UNAVAILABLE_BACKOFF_MS,
  UNAVAILABLE_LIMIT_MS,
  UNAVAILABLE_MAX_BACKOFF_MS,
  createOutbox,
  type Outbox,
} from "./outbox";
import { createOutboxStore } from "./outboxStore";
import { SAFETY_NET_MS, wireOutboxTriggers } from "./triggers";
import type { OutboxOp } from "./types";

const ops = {
  create: (id: string, title = `Task ${id}`): OutboxOp => ({
    kind: "createTask",
    body: { id, title, listId: "inbox" },
  }),
  subtask: (parentId: string, id: string): OutboxOp => ({
    kind: "createSubtask",
    parentId,
    body: { id, title: `Sub ${id}` },
  }),
  edit: (taskId: string, title: string): OutboxOp => ({
    kind: "updateTask",
    taskId,
    patch: { title },
  }),
  complete: (taskId: string, completed = true): OutboxOp => ({
    kind: "complete",
    taskId,
    completed,
  }),
  remove: (taskId: string): OutboxOp => ({ kind: "deleteTask", taskId }),
};

describe("outbox", () => {
  let factory: IDBFactory;
  let online: boolean;
  let service: ReturnType<typeof installFakeService>;

  /** A fresh outbox over the test's database: a new one over the same database is a restart. */
  function boot(more: { afterDrain?: () => void; user?: () => string | null } = {}): Outbox {
    const outbox = createOutbox({
      store: createOutboxStore(() => factory),
      isOnline: () => online,
    });
    outbox.setAfterDrain(more.afterDrain);
    outbox.setCurrentUser(more.user);
    return outbox;
  }

  /** Queues ops while offline, so nothing drains yet. */
  async function queued(outbox: Outbox, list: OutboxOp[]) {
    const was = online;
    online = false;
    for (const op of list) await outbox.enqueue(op);
    online = was;
  }

  beforeEach(() => {
    factory = new IDBFactory();
    online = true;
    service = installFakeService();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  it("replays create, subtask, edit and complete made offline in exactly that order", async () => {
    const afterDrain = vi.fn();
    const outbox = boot({ afterDrain });
    await queued(outbox, [
      ops.create("t1", "Buy milk"),
      ops.subtask("t1", "s1"),
      ops.edit("t1", "Buy oat milk"),
      ops.complete("t1"),
    ]);
    expect(service.calls).toHaveLength(0);
    expect(outbox.pendingCount()).toBe(4);

    await outbox.drainOutbox();
    expect(service.lines()).toEqual([
      "POST /api/tasks",
      "POST /api/tasks/t1/subtasks",
      "PATCH /api/tasks/t1",
      "POST /api/tasks/t1/complete",
    ]);
    expect(service.calls.map((c) => c.body)).toEqual([
      { id: "t1", title: "Buy milk", listId: "inbox" },
      { id: "s1", title: "Sub s1" },
      { title: "Buy oat milk" },
      { completed: true },
    ]);
    expect(service.tasks.get("t1")).toMatchObject({ title: "Buy oat milk" });
    expect(service.tasks.get("t1")?.completedAt).not.toBeNull();
    expect(service.tasks.get("s1")?.parentTaskId).toBe("t1");
    expect(outbox.pendingCount()).toBe(0);
    expect(afterDrain).toHaveBeenCalledTimes(1);
  });

  it("holds a rejected edit for two passes and dead-letters it on the third", async () => {
    const outbox = boot();
    service.tasks.set("x", taskRecord({ id: "x", title: "X" }));
    service.fail((call) =>
      call.path === "/api/tasks/x"
        ? { kind: "status", status: 403, code: "FORBIDDEN", message: "Read only" }
        : undefined,
    );
    await queued(outbox, [ops.edit("x", "nope"), ops.create("t2"), ops.complete("t2")]);

    for (const pass of [1, 2]) {
      await outbox.drainOutbox();
      expect(service.lines()).toEqual(Array(pass).fill("PATCH /api/tasks/x"));
      expect(outbox.pendingCount()).toBe(3);
    }
    const held = await createOutboxStore(() => factory).all();
    expect(held.map((e) => e.tries)).toEqual([2, 0, 0]);

    await outbox.drainOutbox();
    expect(service.lines().slice(2)).toEqual([
      "PATCH /api/tasks/x",
      "POST /api/tasks",
      "POST /api/tasks/t2/complete",
    ]);
    expect(outbox.pendingCount()).toBe(0);
    const dead = await outbox.deadLettered();
    expect(dead).toHaveLength(1);
    expect(dead[0]).toMatchObject({ reason: "403 FORBIDDEN", tries: 3, op: ops.edit("x", "nope") });
  });

  it("losing the connection mid-pass keeps the rest in order with their tries", async () => {
    const outbox = boot();
    await queued(outbox, [ops.create("a"), ops.create("b"), ops.create("c")]);
    service.fail((_call, index) => (index === 1 ? { kind: "network" } : undefined));

    await outbox.drainOutbox();
    expect(service.lines()).toHaveLength(2);
    const left = await createOutboxStore(() => factory).all();
    expect(left.map((e) => [(e.op as { body: { id: string } }).body.id, e.tries])).toEqual([
      ["b", 0],
      ["c", 0],
    ]);
    expect(outbox.pendingCount()).toBe(2);

    await outbox.drainOutbox();
    expect([...service.tasks.keys()]).toEqual(["a", "b", "c"]);
    expect(outbox.pendingCount()).toBe(0);
  });

  it("a restart with two entries queued reports 2 pending before any request", async () => {
    await queued(boot(), [ops.create("a"), ops.remove("a")]);

    online = false;
    const restarted = boot();
    await restarted.seed();
    expect(restarted.pendingCount()).toBe(2);
    expect(service.calls).toHaveLength(0);

    online = true;
    await restarted.drainOutbox();
    expect(service.lines()).toEqual(["POST /api/tasks", "DELETE /api/tasks/a"]);
  });

  it("continues the sequence after a restart so new entries queue behind old ones", async () => {
    await queued(boot(), [ops.create("a"), ops.create("b")]);
    const restarted = boot();
    await queued(restarted, [ops.edit("a", "later")]);
    const seqs = (await createOutboxStore(() => factory).all()).map((e) => e.seq);
    expect(seqs).toEqual([1, 2, 3]);
  });

  it.each([
    { status: 502, counts: false },
    { status: 503, counts: false },
    { status: 504, counts: false },
    { status: 500, counts: true },
    { status: 422, counts: true },
  ])("a $status answer counts as a try: $counts", async ({ status, counts }) => {
    const outbox = boot();
    await queued(outbox, [ops.create("a"), ops.create("b")]);
    service.fail((_c, i) => (i === 0 ? { kind: "status", status } : undefined));
    await outbox.drainOutbox();
    const left = await createOutboxStore(() => factory).all();
    expect(left.map((e) => e.tries)).toEqual([counts ? 1 : 0, 0]);
    expect(service.calls).toHaveLength(1);
  });

  describe("a service whose gateway keeps answering 503", () => {
    const HOUR = 3_600_000;

    /** An outbox on a clock the test moves, over the test's database. */
    function clocked(start = 1_000_000) {
      const clock = { now: start };
      const outbox = createOutbox({
        store: createOutboxStore(() => factory),
        isOnline: () => online,
        now: () => clock.now,
      });
      return { outbox, clock };
    }

    it("retries with growing waits and after 24 hours sets the change aside with a message", async () => {
      const { outbox, clock } = clocked();
      const told: string[] = [];
      outbox.subscribeDeadLetters((letter, error) =>
        told.push(deadLetterMessage(letter.op, error)),
      );
      await queued(outbox, [ops.create("a", "Buy milk"), ops.create("b")]);
      service.fail((call) =>
        call.method === "POST" && (call.body as { id?: string }).id === "a"
          ? { kind: "status", status: 503, code: "UNAVAILABLE", message: "Service Unavailable" }
          : undefined,
      );
      const start = clock.now;
      const sentAt: number[] = [];
      // The safety net's cadence for a day and a bit.
      while (clock.now - start <= UNAVAILABLE_LIMIT_MS + HOUR && told.length === 0) {
        const before = service.calls.length;
        await outbox.drainOutbox(true, { scheduled: true });
        if (service.calls.length > before) sentAt.push(clock.now);
        expect(outbox.pendingCount()).toBe(told.length === 0 ? 2 : 0);
        clock.now += SAFETY_NET_MS;
      }
      const gaps = sentAt.slice(1).map((at, i) => at - sentAt[i]!);
      expect(gaps.slice(0, 4)).toEqual([1, 2, 4, 8].map((n) => n * UNAVAILABLE_BACKOFF_MS));
      expect(Math.max(...gaps)).toBeLessThanOrEqual(UNAVAILABLE_MAX_BACKOFF_MS);
      expect(gaps.every((gap, i) => i === 0 || gap >= gaps[i - 1]!)).toBe(true);
      // Roughly a day of answers at the capped pace, not one every 20 seconds.
      expect(sentAt.length).toBeGreaterThan(90);
      expect(sentAt.length).toBeLessThan(120);
      expect(sentAt.at(-1)! - sentAt[0]!).toBeGreaterThanOrEqual(UNAVAILABLE_LIMIT_MS);

      const dead = await outbox.deadLettered();
      expect(dead).toHaveLength(1);
      expect(dead[0]).toMatchObject({
        reason: "503 UNAVAILABLE",
        tries: 0,
        op: ops.create("a", "Buy milk"),
      });
      expect(dead[0]).not.toHaveProperty("unavailable");
      expect(told).toEqual([
        "Couldn't sync the new task “Buy milk” made offline: the service has been unavailable for 24 hours. The change was set aside.",
      ]);
      // The change behind it went out in the same pass.
      expect(service.tasks.has("b")).toBe(true);
      expect(outbox.pendingCount()).toBe(0);
    });

    it("keeps its wait across a restart, and a pass the person starts tries at once", async () => {
      const first = clocked();
      await queued(first.outbox, [ops.create("a")]);
      service.fail(() => ({ kind: "status", status: 502 }));
      await first.outbox.drainOutbox(true, { scheduled: true });
      await first.outbox.drainOutbox(false);
      expect(service.calls).toHaveLength(2);
      const [held] = await createOutboxStore(() => factory).all();
      expect(held?.unavailable).toEqual({
        since: 1_000_000,
        answers: 2,
        retryAt: 1_000_000 + 2 * UNAVAILABLE_BACKOFF_MS,
      });
      expect(held?.tries).toBe(0);

      const { outbox, clock } = clocked(1_000_000 + UNAVAILABLE_BACKOFF_MS);
      await outbox.drainOutbox(true, { scheduled: true });
      expect(service.calls).toHaveLength(2);
      service.fail(() => undefined);
      clock.now = 1_000_000 + 2 * UNAVAILABLE_BACKOFF_MS;
      await outbox.drainOutbox(true, { scheduled: true });
      expect(service.calls).toHaveLength(3);
      expect(outbox.pendingCount()).toBe(0);
    });

    it("an answer of another kind ends the run and counts as a try", async () => {
      const { outbox } = clocked();
      await queued(outbox, [ops.create("a")]);
      service.fail(() => ({ kind: "status", status: 503 }));
      await outbox.drainOutbox();
      service.fail(() => ({ kind: "status", status: 422, code: "INVALID" }));
      await outbox.drainOutbox();
      const [held] = await createOutboxStore(() => factory).all();
      expect(held).toMatchObject({ tries: 1 });
      expect(held).not.toHaveProperty("unavailable");
    });
  });

  it("a delete whose task is already gone counts as done", async () => {
    const outbox = boot();
    await queued(outbox, [ops.remove("ghost"), ops.create("a")]);
    await outbox.drainOutbox();
    expect(outbox.pendingCount()).toBe(0);
    expect(await outbox.deadLettered()).toEqual([]);
    expect(service.tasks.has("a")).toBe(true);
  });

  it("replays a create whose answer was lost without duplicating it", async () => {
    const outbox = boot();
    await queued(outbox, [ops.create("a"), ops.subtask("a", "s")]);
    service.fail((_c, i) => (i === 0 ? { kind: "lost-answer" } : undefined));
    await outbox.drainOutbox();
    expect(outbox.pendingCount()).toBe(2);
    await outbox.drainOutbox();
    expect([...service.tasks.keys()]).toEqual(["a", "s"]);
    expect(outbox.pendingCount()).toBe(0);
  });

  it("runs one pass at a time; a call during a pass returns at once", async () => {
    const outbox = boot();
    await queued(outbox, [ops.create("a"), ops.create("b")]);
    const first = outbox.drainOutbox();
    await outbox.drainOutbox();
    expect(outbox.state().draining).toBe(true);
    await first;
    expect(service.calls).toHaveLength(2);
    expect(outbox.state()).toEqual({ pending: 0, draining: false });
  });

  it.each([
    { name: "no progress", fail: true, expected: 0 },
    { name: "an emptied queue", fail: false, expected: 1 },
  ])("after-drain action with $name runs $expected time(s)", async ({ fail, expected }) => {
    const afterDrain = vi.fn();
    const outbox = boot({ afterDrain });
    await queued(outbox, [ops.create("a")]);
    if (fail) service.fail(() => ({ kind: "network" }));
    await outbox.drainOutbox();
    expect(afterDrain).toHaveBeenCalledTimes(expected);
  });

  it("does not drain while the platform reports offline unless forced", async () => {
    const outbox = boot();
    await queued(outbox, [ops.create("a")]);
    online = false;
    await outbox.drainOutbox();
    expect(service.calls).toHaveLength(0);
    await outbox.drainOutbox(true);
    expect(service.calls).toHaveLength(1);
  });

  it("queueOnOffline passes results through, queues offline failures, rethrows others", async () => {
    const outbox = boot();
    online = false;
    await expect(outbox.queueOnOffline(ops.create("a"), async () => "sent")).resolves.toBe("sent");
    const plain = new Error("x");
    await expect(
      outbox.queueOnOffline(ops.remove("a"), () => Promise.reject(ApiError.network())),
    ).resolves.toBeUndefined();
    expect(outbox.pendingCount()).toBe(1);
    await expect(
      outbox.queueOnOffline(ops.remove("b"), () => Promise.reject(new ApiError(409, "C", "no"))),
    ).rejects.toMatchObject({ status: 409 });
    await expect(outbox.queueOnOffline(ops.remove("c"), () => Promise.reject(plain))).rejects.toBe(
      plain,
    );
    expect(outbox.pendingCount()).toBe(1);
  });

  describe("entries of several accounts on one device", () => {
    it("counts and replays only the signed-in account's, keeping the others for its return", async () => {
      let user: string | null = "alice";
      const outbox = boot({ user: () => user });
      await queued(outbox, [ops.create("a1"), ops.edit("a1", "A1")]);
      const counts: number[] = [];
      outbox.subscribeOutbox(() => counts.push(outbox.pendingCount()));

      user = "bob";
      outbox.userChanged();
      expect(outbox.state()).toEqual({ pending: 0, draining: false });
      await queued(outbox, [ops.create("b1")]);
      expect(outbox.pendingCount()).toBe(1);
      await outbox.drainOutbox();
      expect(service.lines()).toEqual(["POST /api/tasks"]);
      expect(outbox.pendingCount()).toBe(0);

      // Signed out: nobody's entries are pending, and a forced pass sends nothing.
      user = null;
      outbox.userChanged();
      await outbox.drainOutbox(true);
      expect(service.calls).toHaveLength(1);
      expect(counts.every((n) => n <= 1)).toBe(true);

      // Alice again, after a restart: her two changes are hers to replay, in order.
      user = "alice";
      const restarted = boot({ user: () => user });
      await restarted.seed();
      expect(restarted.pendingCount()).toBe(2);
      await restarted.drainOutbox();
      expect(service.lines().slice(1)).toEqual(["POST /api/tasks", "PATCH /api/tasks/a1"]);
      expect(service.tasks.get("a1")?.title).toBe("A1");
      expect(restarted.pendingCount()).toBe(0);
    });

    it("keeps no safety-net timer for another account's entries", async () => {
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
      let user: string | null = "alice";
      online = false;
      const outbox = boot({ user: () => user });
      await outbox.enqueue(ops.create("a1"));
      user = "bob";
      outbox.userChanged();
      online = true;
      const stop = wireOutboxTriggers(outbox, {
        onReconnect: () => () => {},
        document: null,
      });
      await vi.advanceTimersByTimeAsync(SAFETY_NET_MS * 3);
      expect(vi.getTimerCount()).toBe(0);
      expect(service.calls).toHaveLength(0);
      stop();
    });
  });

  it("without a database the queue lives in memory for the run and still drains", async () => {
    const outbox = createOutbox({
      store: createOutboxStore(() => undefined),
      isOnline: () => online,
    });
    await queued(outbox, [ops.create("a"), ops.edit("a", "A")]);
    expect(outbox.pendingCount()).toBe(2);
    await outbox.drainOutbox();
    expect(service.lines()).toEqual(["POST /api/tasks", "PATCH /api/tasks/a"]);
    expect(outbox.pendingCount()).toBe(0);
  });

  it("reports when every queued change has been stored", async () => {
    const base = createOutboxStore(() => factory);
    let release: () => void = () => {};
    const slow = {
      ...base,
      put: async (entry: Parameters<typeof base.put>[0]) => {
        await new Promise<void>((resolve) => (release = resolve));
        await base.put(entry);
      },
    };
    online = false;
    const outbox = createOutbox({ store: slow, isOnline: () => online });
    const queuing = outbox.enqueue(ops.create("t1"));
    await vi.waitFor(() => expect(outbox.pendingCount()).toBe(1));
    let written = false;
    const writing = outbox.written().then(() => (written = true));
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(written).toBe(false);
    release();
    await writing;
    await queuing;
    expect((await base.all()).map((e) => e.op)).toEqual([ops.create("t1")]);
  });

  it("writes removals asked for during a commit together, and they stay removed", async () => {
    const store = createOutboxStore(() => factory);
    const entries = [1, 2, 3, 4, 5].map((seq) => ({
      opId: `op-${seq}`,
      seq,
      op: ops.create(`t${seq}`),
      createdAt: 0,
      tries: 0,
    }));
    for (const entry of entries) await store.put(entry);
    const { IDBDatabase } = await import("fake-indexeddb");
    const transaction = vi.spyOn(IDBDatabase.prototype, "transaction");
    const removing = entries.map((entry) => store.remove(entry.seq));
    expect(await store.all()).toEqual([]);
    await Promise.all(removing);
    const writes = transaction.mock.calls.filter((call) => call[1] === "readwrite");
    expect(writes.length).toBeLessThanOrEqual(2);
    transaction.mockRestore();
    expect(await createOutboxStore(() => factory).all()).toEqual([]);
  });

  it("notifies listeners of count changes", async () => {
    const outbox = boot();
    const seen: number[] = [];
    outbox.subscribeOutbox(() => seen.push(outbox.pendingCount()));
    await queued(outbox, [ops.create("a"), ops.create("b")]);
    await outbox.drainOutbox();
    expect(seen.filter((n, i) => n !== seen[i - 1])).toEqual([1, 2, 1, 0]);
  });

  describe("triggers", () => {
    beforeEach(() => {
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    });

    function sources() {
      const reconnect = new Set<() => void>();
      let visibility: DocumentVisibilityState = "hidden";
      const doc = new EventTarget() as unknown as Document;
      Object.defineProperty(doc, "visibilityState", { get: () => visibility });
      return {
        sources: {
          onReconnect: (l: () => void) => {
            reconnect.add(l);
            return () => reconnect.delete(l);
          },
          document: doc,
        },
        reconnect: () => reconnect.forEach((l) => l()),
        show: () => {
          visibility = "visible";
          doc.dispatchEvent(new Event("visibilitychange"));
        },
      };
    }

    /** Lets fake-indexeddb's real setImmediate callbacks and the pass's promises run. */
    async function settle() {
      for (let i = 0; i < 30; i++) await new Promise<void>((r) => setImmediate(r));
    }

    it("drains at start-up the entries a previous run left", async () => {
      await queued(boot(), [ops.create("a")]);
      wireOutboxTriggers(boot(), sources().sources);
      await settle();
      expect(service.lines()).toEqual(["POST /api/tasks"]);
    });

    it.each(["reconnect", "show"] as const)("drains on %s", async (event) => {
      online = false;
      const outbox = boot();
      const s = sources();
      wireOutboxTriggers(outbox, s.sources);
      await queued(outbox, [ops.create("a")]);
      await settle();
      expect(service.calls).toHaveLength(0);
      online = true;
      s[event]();
      await settle();
      expect(service.calls).toHaveLength(1);
    });

    it("sends within 20 s when the platform keeps reporting offline after the network is back", async () => {
      online = false;
      const outbox = boot();
      wireOutboxTriggers(outbox, sources().sources);
      await queued(outbox, [ops.create("a"), ops.create("b")]);
      await settle();
      expect(service.calls).toHaveLength(0);

      await vi.advanceTimersByTimeAsync(SAFETY_NET_MS - 1);
      await settle();
      expect(service.calls).toHaveLength(0);
      await vi.advanceTimersByTimeAsync(1);
      await settle();
      expect(service.lines()).toEqual(["POST /api/tasks", "POST /api/tasks"]);
      expect(outbox.pendingCount()).toBe(0);
    });

    it("keeps no timer while nothing is pending", async () => {
      const outbox = boot();
      const stop = wireOutboxTriggers(outbox, sources().sources);
      await settle();
      expect(vi.getTimerCount()).toBe(0);
      online = false;
      await outbox.enqueue(ops.create("a"));
      expect(vi.getTimerCount()).toBe(1);
      online = true;
      await outbox.drainOutbox();
      expect(vi.getTimerCount()).toBe(0);
      stop();
    });
  });
});
