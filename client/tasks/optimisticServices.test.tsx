// The task views' seams filled by the data layer: the badge services and the sorted tree's
// pending-delete pruning.

import { QueryClientProvider } from "@tanstack/react-query";
import { act, render, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  OptimisticPortsProvider,
  optimisticTaskServices,
  prunePendingDelete,
  usePendingDeleteVersion,
  useReschedule,
} from "../data/optimistic";
import { addPendingDeletes } from "../data/optimistic/stores/pendingDeletes";
import { setupRun, type Run } from "../data/optimistic/testing/harness";
import { openViews, treeKey } from "../data/optimistic/testing/views";
import type { TaskNode } from "../protocol";
import { taskRecord } from "../protocol/testing/records";
import { TaskBadges, TaskBadgeServicesProvider, useSortedTree, type TaskBadgeServices } from ".";

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1", dueAt: "2026-05-03T09:00:00.000Z" }),
    taskRecord({ id: "t2", position: 1 }),
  ]);
});
afterEach(() => run.close());

function Providers({ children }: { children?: ReactNode }) {
  return (
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>{children}</OptimisticPortsProvider>
    </QueryClientProvider>
  );
}

describe("what the task views take from this layer", () => {
  it("fits the badge services: a reschedule to no due date removes the due badge at once", async () => {
    const services: TaskBadgeServices = optimisticTaskServices;
    const release = run.service.hold((c) => c.method === "PATCH");
    let reschedule: ReturnType<typeof useReschedule> = async () => {};
    function Row() {
      reschedule = useReschedule();
      return <TaskBadges task={run.service.tasks.get("t1")!} />;
    }
    const { container } = render(
      <Providers>
        <TaskBadgeServicesProvider value={services}>
          <Row />
        </TaskBadgeServicesProvider>
      </Providers>,
    );
    expect(container.querySelector(".tuvo-due")).not.toBeNull();
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = reschedule("t1", { dueAt: null });
    });
    expect(container.querySelector(".tuvo-due")).toBeNull();
    release();
    await act(() => done);
    expect(run.service.tasks.get("t1")!.dueAt).toBeNull();
  });

  it("fits the sorted tree: pending deletes leave it at once", async () => {
    await openViews(run, "t1");
    const tree = run.data<TaskNode[]>(treeKey);
    const { result } = renderHook(() => {
      const pendingDeleteVersion = usePendingDeleteVersion();
      return useSortedTree(tree, "manual", { prune: prunePendingDelete, pendingDeleteVersion });
    });
    expect(result.current.map((t) => t.id)).toEqual(["t1", "t2"]);
    act(() => addPendingDeletes(["t1"]));
    expect(result.current.map((t) => t.id)).toEqual(["t2"]);
  });
});
