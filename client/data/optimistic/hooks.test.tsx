import { QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { getToasts } from "../ports/testing";
import { qk } from "../query/keys";
import {
  OptimisticPortsProvider,
  useDeferredDelete,
  useOptimisticAddSubtask,
  useOptimisticCreateCard,
  useOptimisticCreateTask,
  useOptimisticTaskUpdate,
  useReschedule,
  useToggleComplete,
} from "./index";
import { setupRun, type Run } from "./testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { LIST, boardKey, openViews } from "./testing/views";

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

describe("the operation hooks", () => {
  type Operation = (...args: never[]) => Promise<unknown>;
  const cases: [string, () => Operation, unknown[], string][] = [
    ["useToggleComplete", useToggleComplete, ["t1", false], "POST /api/tasks/t1/complete"],
    ["useReschedule", useReschedule, ["t1", { dueAt: null }], "PATCH /api/tasks/t1"],
    [
      "useOptimisticTaskUpdate",
      useOptimisticTaskUpdate,
      ["t1", { title: "x" }],
      "PATCH /api/tasks/t1",
    ],
    [
      "useOptimisticCreateTask",
      useOptimisticCreateTask,
      [{ title: "New", listId: LIST }],
      "POST /api/tasks",
    ],
    [
      "useOptimisticAddSubtask",
      useOptimisticAddSubtask,
      ["t1", "Sub"],
      "POST /api/tasks/t1/subtasks",
    ],
  ];

  it.each(cases)(
    "%s gives a stable function that sends its request",
    async (_name, hook, args, line) => {
      const { result, rerender } = renderHook(hook, { wrapper: Providers });
      const first = result.current;
      rerender();
      expect(result.current).toBe(first);
      await act(() => (first as (...a: unknown[]) => Promise<unknown>)(...args));
      expect(run.service.writes()).toEqual([line]);
    },
  );

  it("useOptimisticCreateCard stays the same function for an equal board key", async () => {
    await openViews(run, "t1");
    const { result, rerender } = renderHook(
      () => useOptimisticCreateCard(qk.board("list", LIST, "status")),
      { wrapper: Providers },
    );
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
    await act(() => first("none", { title: "Card", listId: LIST }));
    expect(run.service.writes()).toEqual(["POST /api/tasks"]);
    expect(run.data<{ tasks: { title: string }[] }>(boardKey).tasks.at(-1)!.title).toBe("Card");
  });

  it("useDeferredDelete hides the rows behind an undo snackbar", () => {
    const { result } = renderHook(useDeferredDelete, { wrapper: Providers });
    act(() => void result.current(["t1", "t2"]));
    expect(getToasts().map((t) => t.message)).toEqual(["2 tasks deleted"]);
    expect(run.service.writes()).toEqual([]);
  });
});
