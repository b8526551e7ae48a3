import { QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, test } from "vitest";
import { qk, queries } from "../../data";
import { OptimisticPortsProvider } from "../../data/optimistic";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { getToasts } from "../../services";
import type { Task } from "../../protocol";
import type { FakeService } from "../../data/testing/fakeService";
import { localDay } from "../../viewKit/testing/listNodes";
import { useFilterReorder } from "./useFilterReorder";

let run: Run;
let service: FakeService;
afterEach(() => run.close());

const SEED = ["a", "b", "c"].map((id, position) =>
  taskRecord({ id, title: id, dueAt: localDay(0, 10 + position), position }),
);

async function setup() {
  run = setupRun(SEED);
  service = run.service;
  await run.open<Task[]>(queries.filterTasks("today"));
  const wrapper = ({ children }: { children?: ReactNode }) => (
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>{children}</OptimisticPortsProvider>
    </QueryClientProvider>
  );
  return renderHook(() => useFilterReorder("today"), { wrapper }).result;
}

const ids = (key: readonly unknown[]) => (run.data<Task[]>(key) ?? []).map((t) => t.id);

describe("useFilterReorder", () => {
  test("shows the order at once, sends it whole once, then refreshes every task entry", async () => {
    const reorder = await setup();
    run.client.setQueryData(qk.filterTasks("upcoming"), []);
    const release = service.hold((call) => call.method !== "GET");
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = reorder.current(["c", "a", "b"]);
    });
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(ids(qk.filterTasks("today"))).toEqual(["c", "a", "b"]);
    release();
    await act(() => done);
    expect(service.writes()).toEqual(["POST /api/tasks/reorder"]);
    expect(service.bodyOf("POST", "/api/tasks/reorder")).toEqual({ ids: ["c", "a", "b"] });
    expect(run.client.getQueryState(qk.filterTasks("upcoming"))?.isInvalidated).toBe(true);
    expect(ids(qk.filterTasks("today"))).toEqual(["c", "a", "b"]);
  });

  test("a refused reorder quietly refetches this filter, restoring the service's order", async () => {
    const reorder = await setup();
    run.client.setQueryData(qk.filterTasks("upcoming"), []);
    service.rejectWrites(500, "The service said no.");
    await act(() => reorder.current(["b", "c", "a"]));
    expect(ids(qk.filterTasks("today"))).toEqual(["a", "b", "c"]);
    expect(run.client.getQueryState(qk.filterTasks("upcoming"))?.isInvalidated).toBe(false);
    expect(getToasts()).toEqual([]);
  });

  test("offline: the order stays and waits in the outbox for the connection", async () => {
    const reorder = await setup();
    run.goOffline();
    await act(() => reorder.current(["c", "a", "b"]));
    expect(ids(qk.filterTasks("today"))).toEqual(["c", "a", "b"]);
    expect(run.outbox.pendingCount()).toBe(1);
    expect(getToasts()).toEqual([]);

    run.goOnline();
    await run.outbox.drainOutbox();
    expect(service.bodyOf("POST", "/api/tasks/reorder")).toEqual({ ids: ["c", "a", "b"] });
  });
});
