import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { Task, TaskNode } from "../../../protocol";
import { queries } from "../../query/catalogue";
import { qk } from "../../query/keys";
import { getToasts } from "../../ports/testing";
import { getScheduleOverride, subscribeSchedule } from "../stores/schedule";
import { setupRun, type Run } from "../testing/harness";
import { taskRecord } from "../../../protocol/testing/records";
import { findNode, openViews, shownIn, treeKey, viewEntries } from "../testing/views";
import { RESCHEDULE_FALLBACK, reschedule } from "./reschedule";

const DUE = "2026-05-08T21:59:00.000Z";
const START = "2026-05-02T07:00:00.000Z";

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1", dueAt: "2026-05-03T09:00:00.000Z" }),
    taskRecord({ id: "t1a", parentTaskId: "t1" }),
  ]);
});
afterEach(() => run.close());

const patches = () => run.service.calls.filter((c) => c.method === "PATCH").map((c) => c.body);
const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);

describe("reschedule", () => {
  it("shows the new time at once and drops the override once the refetch carries it", async () => {
    await openViews(run, "t1");
    const dueAtDrop: (string | null | undefined)[] = [];
    const stop = subscribeSchedule(() => {
      if (!getScheduleOverride("t1")) {
        dueAtDrop.push(findNode(run.data<TaskNode[]>(treeKey), "t1")?.dueAt);
      }
    });
    const done = reschedule(run.ctx, "t1", { dueAt: DUE, startAt: undefined });
    expect(getScheduleOverride("t1")).toEqual({ dueAt: DUE });
    await done;
    stop();
    expect(patches()).toEqual([{ dueAt: DUE }]);
    expect(dueAtDrop).toEqual([DUE]);
    expect(shownIn(run, "t1", "t1").board?.dueAt).toBe(DUE);
  });

  it("rescheduling to no due date is honoured: the override holds null", async () => {
    await openViews(run, "t1");
    const done = reschedule(run.ctx, "t1", { dueAt: null });
    expect(getScheduleOverride("t1")).toEqual({ dueAt: null });
    await done;
    expect(patches()).toEqual([{ dueAt: null }]);
    expect(run.service.tasks.get("t1")!.dueAt).toBeNull();
  });

  it("two quick reschedules share one override, and the first to succeed drops it", async () => {
    await openViews(run, "t1");
    const releaseFirst = run.service.hold(
      (c) => c.method === "PATCH" && "startAt" in Object(c.body),
    );
    const releaseSecond = run.service.hold(
      (c) => c.method === "PATCH" && "effort" in Object(c.body),
    );
    const first = reschedule(run.ctx, "t1", { startAt: START });
    const second = reschedule(run.ctx, "t1", { effort: 45 });
    expect(getScheduleOverride("t1")).toEqual({ startAt: START, effort: 45 });
    releaseFirst();
    await first;
    expect(getScheduleOverride("t1")).toBeUndefined();
    releaseSecond();
    await second;
    expect(run.service.tasks.get("t1")).toMatchObject({ startAt: START, effort: 45 });
  });

  it("offline: writes the patch into every view, queues it, survives a restart", async () => {
    await openViews(run, "t1");
    run.goOffline();
    await reschedule(run.ctx, "t1a", { dueAt: DUE, effort: 30 });
    expect(getScheduleOverride("t1a")).toBeUndefined();
    const shown = shownIn(run, "t1a", "t1");
    expect([shown.tree?.dueAt, shown.subtree?.dueAt, shown.tree?.effort]).toEqual([DUE, DUE, 30]);
    expect(run.outbox.pendingCount()).toBe(1);
    expect(toastTexts()).toEqual([]);

    const restarted = await run.restart();
    const tree = restarted.client.getQueryData<TaskNode[]>(treeKey)!;
    expect(findNode(tree, "t1a")).toMatchObject({ dueAt: DUE, effort: 30 });
    run.goOnline();
    await restarted.outbox.drainOutbox();
    expect(patches().at(-1)).toEqual({ dueAt: DUE, effort: 30 });
    expect(run.service.tasks.get("t1a")).toMatchObject({ dueAt: DUE, effort: 30 });
  });

  it("offline: the calendar's list of open tasks keeps the new start and estimate", async () => {
    await run.open(queries.calendarTasks());
    run.goOffline();
    await reschedule(run.ctx, "t1", { startAt: START, effort: 90 });
    const shown = () => run.data<Task[]>(qk.calendarTasks()).find((t) => t.id === "t1");
    expect(shown()).toMatchObject({ startAt: START, effort: 90 });
    const restarted = await run.restart();
    const kept = restarted.client.getQueryData<Task[]>(qk.calendarTasks());
    expect(kept?.find((t) => t.id === "t1")).toMatchObject({ startAt: START, effort: 90 });
    expect(kept?.find((t) => t.id === "t1a")?.startAt).toBeNull();
  });

  it.each([
    { message: "Due date is before start", shown: "Due date is before start" },
    { message: "", shown: RESCHEDULE_FALLBACK },
  ])("a failure restores no override and toasts $shown", async ({ message, shown }) => {
    await openViews(run, "t1");
    const before = viewEntries(run, "t1");
    run.service.rejectWrites(422, message);
    await reschedule(run.ctx, "t1", { dueAt: DUE });
    expect(getScheduleOverride("t1")).toBeUndefined();
    expect(viewEntries(run, "t1")).toEqual(before);
    expect(toastTexts()).toEqual([`error: ${shown}`]);
  });

  it("a failure restores the override of a reschedule still on its way", async () => {
    await openViews(run, "t1");
    const release = run.service.hold((c) => c.method === "PATCH" && "startAt" in Object(c.body));
    run.service.fail((c) =>
      c.method === "PATCH" && "dueAt" in Object(c.body)
        ? { kind: "status", status: 500, message: "Busy" }
        : undefined,
    );
    const first = reschedule(run.ctx, "t1", { startAt: START });
    await reschedule(run.ctx, "t1", { dueAt: DUE });
    expect(getScheduleOverride("t1")).toEqual({ startAt: START });
    release();
    await first;
    expect(getScheduleOverride("t1")).toBeUndefined();
  });
});
