import { describe, expect, it } from "vitest";
import { answerSortRequest, type SortReply, type SortRequest } from "./sortProtocol";
import { SORT_MODES } from "./sortModes";
import { sortTaskTree } from "./sortTasks";
import { createSortWorkerClient, type SortWorkerLike } from "./sortWorkerClient";
import { makeForest, type TestNode } from "./testForest";

/** A stand-in worker: requests queue up until the test delivers replies, in any order. */
class FakeWorker implements SortWorkerLike {
  onmessage: ((event: MessageEvent<SortReply>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  onmessageerror: ((event: MessageEvent) => void) | null = null;
  inbox: SortRequest<TestNode>[] = [];
  terminated = false;

  postMessage(message: SortRequest): void {
    this.inbox.push(structuredClone(message) as SortRequest<TestNode>);
  }
  terminate(): void {
    this.terminated = true;
  }
  reply(index: number, override?: Partial<SortReply>): void {
    const [request] = this.inbox.splice(index, 1);
    const data = { ...answerSortRequest(request), ...override } as SortReply;
    this.onmessage?.({ data } as MessageEvent<SortReply>);
  }
  fail(): void {
    this.onerror?.(new ErrorEvent("error"));
  }
}

const ids = (nodes: readonly TestNode[]): string =>
  JSON.stringify(nodes.map((n) => [n.id, ids(n.children)]));

describe("answerSortRequest", () => {
  it.each(SORT_MODES)("gives the same result as the page for %s", (mode) => {
    const forest = makeForest(300, 7);
    const reply = answerSortRequest({ id: 4, kind: "sortTaskTree", nodes: forest, mode });
    expect(reply.id).toBe(4);
    expect("nodes" in reply && ids(reply.nodes)).toBe(ids(sortTaskTree(forest, mode)));
  });

  it("answers a broken request with an error instead of throwing", () => {
    const reply = answerSortRequest({
      id: 1,
      kind: "sortTaskTree",
      nodes: [{ children: null }] as unknown as TestNode[],
      mode: "created-asc",
    });
    expect("error" in reply).toBe(true);
  });
});

describe("createSortWorkerClient", () => {
  it("creates one worker on first use and matches replies by id", async () => {
    let created = 0;
    const worker = new FakeWorker();
    const client = createSortWorkerClient(() => {
      created += 1;
      return worker;
    });
    expect(created).toBe(0);
    const a = makeForest(50, 1);
    const b = makeForest(50, 2);
    const first = client.sort(a, "created-asc");
    const second = client.sort(b, "priority-desc");
    expect(created).toBe(1);
    expect(worker.inbox.map((r) => [r.id, r.kind, r.mode])).toEqual([
      [1, "sortTaskTree", "created-asc"],
      [2, "sortTaskTree", "priority-desc"],
    ]);
    worker.reply(1); // the second request answers first
    worker.reply(0);
    expect(ids(await second)).toBe(ids(sortTaskTree(b, "priority-desc")));
    expect(ids(await first)).toBe(ids(sortTaskTree(a, "created-asc")));
  });

  it("ignores replies of another kind or to unknown requests", async () => {
    const worker = new FakeWorker();
    const client = createSortWorkerClient(() => worker);
    const forest = makeForest(20, 3);
    const result = client.sort(forest, "effort-asc");
    worker.onmessage?.({ data: { id: 99, kind: "sortTaskTree", nodes: [] } } as never);
    worker.onmessage?.({ data: { id: 1, kind: "other", nodes: [] } } as never);
    worker.reply(0);
    expect(ids(await result)).toBe(ids(sortTaskTree(forest, "effort-asc")));
  });

  it("sorts here when the worker cannot be created, and stays synchronous", async () => {
    let attempts = 0;
    const client = createSortWorkerClient(() => {
      attempts += 1;
      throw new Error("no workers here");
    });
    const forest = makeForest(30, 4);
    expect(client.isAvailable()).toBe(false);
    expect(ids(await client.sort(forest, "modified-asc"))).toBe(
      ids(sortTaskTree(forest, "modified-asc")),
    );
    expect(attempts).toBe(1);
  });

  it.each<[string, (w: FakeWorker) => void]>([
    ["an error event", (w) => w.fail()],
    ["an error reply", (w) => w.reply(0, { error: "boom" } as never)],
  ])("after %s, waiting and later sorts finish here and the worker is dropped", async (_c, f) => {
    const worker = new FakeWorker();
    const client = createSortWorkerClient(() => worker);
    const a = makeForest(40, 5);
    const b = makeForest(40, 6);
    const pendingA = client.sort(a, "created-desc");
    const pendingB = client.sort(b, "created-desc");
    f(worker);
    expect(ids(await pendingA)).toBe(ids(sortTaskTree(a, "created-desc")));
    expect(ids(await pendingB)).toBe(ids(sortTaskTree(b, "created-desc")));
    expect(worker.terminated).toBe(true);
    expect(client.isAvailable()).toBe(false);
    const posted = worker.inbox.length;
    const later = client.sort(a, "priority-asc");
    expect(worker.inbox).toHaveLength(posted);
    expect(ids(await later)).toBe(ids(sortTaskTree(a, "priority-asc")));
  });

  it("manual order never goes to the worker", async () => {
    const worker = new FakeWorker();
    const client = createSortWorkerClient(() => worker);
    const forest = makeForest(10, 8);
    expect(await client.sort(forest, "manual")).toBe(forest);
    expect(worker.inbox).toHaveLength(0);
  });
});
