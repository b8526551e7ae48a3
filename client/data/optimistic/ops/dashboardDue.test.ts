import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { Dashboard, Task } from "../../../protocol";
import { taskRecord } from "../../../protocol/testing/records";
import { getToasts } from "../../ports/testing";
import { qk } from "../../query/keys";
import { NOW, setupRun, type Run } from "../testing/harness";
import { patchDashboardDue, rescheduleOnDashboard } from "./dashboardDue";

// NOW is 2026-05-01T10:00Z; the tests' local zone is the machine's, so "today" is built from it.
const at = (day: number, h: number, m = 0) => new Date(2026, 4, day, h, m).toISOString();

const late = taskRecord({ id: "late", dueAt: at(NOW.getDate() - 3, 15, 30) });
const flagged = taskRecord({ id: "flagged", dueAt: at(NOW.getDate() - 1, 9), isNextAction: true });
const todays = taskRecord({ id: "todays", dueAt: at(NOW.getDate(), 12) });

function record(overrides: Partial<Dashboard> = {}): Dashboard {
  return {
    today: [todays],
    overdue: [late, flagged],
    nextActions: [flagged],
    counts: { today: 1, overdue: 2, nextActions: 1, openTotal: 3, completedTotal: 0 },
    stuckProjects: [],
    workByList: [],
    completionTrend: [],
    ...overrides,
  };
}

const ids = (tasks: Task[]) => tasks.map((t) => t.id);

describe("patchDashboardDue", () => {
  it("moves a task to the end of today and out of overdue, keeping its other copies in step", () => {
    const moved = at(NOW.getDate(), 15, 30);
    const out = patchDashboardDue(record(), [{ taskId: "late", dueAt: moved }], NOW);
    expect(ids(out.today)).toEqual(["todays", "late"]);
    expect(out.today[1].dueAt).toBe(moved);
    expect(ids(out.overdue)).toEqual(["flagged"]);
    expect(out.counts).toEqual(record().counts);
  });

  it("a new date after today, or none, only takes the task out of overdue", () => {
    const out = patchDashboardDue(
      record(),
      [
        { taskId: "flagged", dueAt: at(NOW.getDate() + 5, 23, 59) },
        { taskId: "late", dueAt: null },
      ],
      NOW,
    );
    expect(ids(out.today)).toEqual(["todays"]);
    expect(out.overdue).toEqual([]);
    expect(out.nextActions[0].dueAt).toBe(at(NOW.getDate() + 5, 23, 59));
  });

  it("a task already in today takes the new time where it is, and the input is not changed", () => {
    const input = record();
    const out = patchDashboardDue(input, [{ taskId: "todays", dueAt: at(NOW.getDate(), 18) }], NOW);
    expect(ids(out.today)).toEqual(["todays"]);
    expect(out.today[0].dueAt).toBe(at(NOW.getDate(), 18));
    expect(input).toEqual(record());
  });
});

describe("rescheduleOnDashboard", () => {
  let run: Run;
  const hidden = qk.dashboard(["w2", "w1"]);
  beforeEach(() => {
    run = setupRun([late, flagged, todays]);
    run.client.setQueryData(qk.dashboard([]), record());
    run.client.setQueryData(hidden, record({ nextActions: [] }));
  });
  afterEach(() => run.close());

  it("shows the change in every variant at once and sends the PATCH", async () => {
    const moved = at(NOW.getDate(), 15, 30);
    const done = rescheduleOnDashboard(run.ctx, [{ taskId: "late", dueAt: moved }], "nope");
    for (const key of [qk.dashboard([]), hidden]) {
      expect(ids(run.data<Dashboard>(key).today)).toEqual(["todays", "late"]);
    }
    expect((await done).ending).toBe("sent");
    expect(run.service.calls.filter((c) => c.method === "PATCH").map((c) => c.body)).toEqual([
      { dueAt: moved },
    ]);
  });

  it("a failure puts both variants back exactly and says so", async () => {
    const before = [run.data<Dashboard>(qk.dashboard([])), run.data<Dashboard>(hidden)];
    run.service.rejectWrites(500);
    const outcome = await rescheduleOnDashboard(
      run.ctx,
      [
        { taskId: "late", dueAt: null },
        { taskId: "flagged", dueAt: null },
      ],
      "Couldn't clear the due dates.",
    );
    expect(outcome.ending).toBe("restored");
    expect(run.data<Dashboard>(qk.dashboard([]))).toStrictEqual(before[0]);
    expect(run.data<Dashboard>(hidden)).toStrictEqual(before[1]);
    expect(getToasts().map((t) => t.message)).toEqual(["Couldn't clear the due dates."]);
  });

  it("offline, one change is kept and queued; several are put back", async () => {
    run.goOffline();
    const one = await rescheduleOnDashboard(
      run.ctx,
      [{ taskId: "late", dueAt: at(NOW.getDate(), 9) }],
      "nope",
    );
    expect(one.ending).toBe("queued");
    expect(ids(run.data<Dashboard>(qk.dashboard([])).overdue)).toEqual(["flagged"]);
    expect(run.outbox.pendingCount()).toBe(1);
    const several = await rescheduleOnDashboard(
      run.ctx,
      [
        { taskId: "flagged", dueAt: null },
        { taskId: "todays", dueAt: null },
      ],
      "nope",
    );
    expect(several.ending).toBe("restored");
    expect(ids(run.data<Dashboard>(qk.dashboard([])).overdue)).toEqual(["flagged"]);
    expect(run.outbox.pendingCount()).toBe(1);

    const offlineCalls = run.service.calls.length;
    run.goOnline();
    await run.outbox.drainOutbox();
    const sent = run.service.calls.slice(offlineCalls).filter((c) => c.method === "PATCH");
    expect(sent.map((c) => [c.path, c.body])).toEqual([
      ["/api/tasks/late", { dueAt: at(NOW.getDate(), 9) }],
    ]);
  });
});
