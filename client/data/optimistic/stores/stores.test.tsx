import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { TaskNode } from "../../../protocol";
import { taskRecord } from "../../../protocol/testing/records";
import {
  dropCompletionOverride,
  getCompletionOverride,
  setCompletionOverride,
  useOptimisticDone,
} from "./completion";
import {
  addPendingDeletes,
  pendingDeleteVersion,
  prunePendingDelete,
  removePendingDeletes,
  usePendingDeleteVersion,
} from "./pendingDeletes";
import { resetOptimisticStores } from "./reset";
import {
  applyScheduleOverride,
  getScheduleOverride,
  scheduleVersion,
  setScheduleOverride,
  useOptimisticDue,
} from "./schedule";
import { markUploading, unmarkUploading, useImageUploading } from "./uploading";

beforeEach(() => resetOptimisticStores());

const node = (id: string, children: TaskNode[] = []): TaskNode => ({
  ...taskRecord({ id }),
  children,
});

describe("completion overrides", () => {
  it("useOptimisticDone shows the latest override still held, else the service's state", () => {
    const { result } = renderHook(() => useOptimisticDone("t1", false));
    expect(result.current).toBe(false);
    let complete = Symbol();
    let reopen = Symbol();
    act(() => {
      complete = setCompletionOverride("t1", true);
    });
    expect(result.current).toBe(true);
    act(() => {
      reopen = setCompletionOverride("t1", false);
    });
    expect(result.current).toBe(false);
    act(() => dropCompletionOverride("t1", reopen));
    expect(result.current).toBe(true);
    act(() => dropCompletionOverride("t1", complete));
    expect(getCompletionOverride("t1")).toBeUndefined();
    expect(result.current).toBe(false);
  });

  it("dropping with a token that is not held changes nothing", () => {
    setCompletionOverride("t1", true);
    dropCompletionOverride("t1", Symbol("other"));
    dropCompletionOverride("t2", Symbol("other"));
    expect(getCompletionOverride("t1")).toBe(true);
  });
});

describe("pending deletes", () => {
  const forest = () => [node("a", [node("a1", [node("a11")]), node("a2")]), node("b")];

  it("returns the forest itself while nothing is pending", () => {
    const f = forest();
    expect(prunePendingDelete(f)).toBe(f);
    addPendingDeletes(["zz"]);
    expect(prunePendingDelete(f)).toBe(f);
  });

  it("prunes at any depth, copying only the path to a pruned task", () => {
    const f = forest();
    addPendingDeletes(["a11", "b"]);
    const pruned = prunePendingDelete(f);
    expect(pruned.map((n) => n.id)).toEqual(["a"]);
    expect(pruned[0].children[0].children).toEqual([]);
    expect(pruned[0].children[1]).toBe(f[0].children[1]);
  });

  it("works the same on flat task lists", () => {
    const tasks = ["a", "b", "c"].map((id) => taskRecord({ id }));
    addPendingDeletes(["b"]);
    expect(prunePendingDelete(tasks).map((t) => t.id)).toEqual(["a", "c"]);
  });

  it("the version moves on every change of the set, and only then", () => {
    const { result } = renderHook(() => usePendingDeleteVersion());
    const start = result.current;
    act(() => addPendingDeletes(["a", "b"]));
    expect(result.current).toBe(start + 1);
    act(() => addPendingDeletes(["a"]));
    act(() => removePendingDeletes(["zz"]));
    expect(result.current).toBe(start + 1);
    act(() => removePendingDeletes(["a", "b"]));
    expect(result.current).toBe(pendingDeleteVersion());
    expect(result.current).toBe(start + 2);
  });
});

describe("schedule overrides", () => {
  it("useOptimisticDue honours a null due date, and ignores an override without one", () => {
    const { result } = renderHook(() => useOptimisticDue("t1", "2026-05-03T09:00:00.000Z"));
    act(() => setScheduleOverride("t1", { effort: 30 }));
    expect(result.current).toBe("2026-05-03T09:00:00.000Z");
    act(() => setScheduleOverride("t1", { dueAt: null }));
    expect(result.current).toBeNull();
    act(() => setScheduleOverride("t1", undefined));
    expect(result.current).toBe("2026-05-03T09:00:00.000Z");
  });

  it.each([
    { override: undefined, startAt: "S0", effort: 10, same: true },
    { override: { dueAt: "D" }, startAt: "S0", effort: 10, same: true },
    { override: { startAt: "S1" }, startAt: "S1", effort: 10, same: false },
    { override: { effort: null }, startAt: "S0", effort: null, same: false },
    { override: { startAt: null, effort: 45 }, startAt: null, effort: 45, same: false },
  ])("applyScheduleOverride with $override", ({ override, startAt, effort, same }) => {
    const task = taskRecord({ id: "t1", startAt: "S0", effort: 10, dueAt: "D0" });
    setScheduleOverride("t1", override);
    const shown = applyScheduleOverride(task);
    expect(shown === task).toBe(same);
    expect(shown).toMatchObject({ startAt, effort, dueAt: "D0" });
  });

  it("counts every change in its version and hands out the raw override", () => {
    const start = scheduleVersion();
    setScheduleOverride("t1", { dueAt: "D" });
    setScheduleOverride("t2", undefined);
    expect(scheduleVersion()).toBe(start + 1);
    expect(getScheduleOverride("t1")).toEqual({ dueAt: "D" });
  });
});

describe("uploading images", () => {
  it("marks a task until every upload for it has ended", () => {
    const { result } = renderHook(() => useImageUploading("t1"));
    expect(result.current).toBe(false);
    act(() => {
      markUploading("t1");
      markUploading("t1");
    });
    act(() => unmarkUploading("t1"));
    expect(result.current).toBe(true);
    act(() => unmarkUploading("t1"));
    expect(result.current).toBe(false);
  });
});
