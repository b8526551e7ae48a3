import { afterAll, describe, expect, it } from "vitest";
import type { CalendarEvent } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { planSummary, slotFreeText } from "./agenda";
import { backlogMeta, backlogTasks } from "./backlog";
import { legendChips, taskColor, type ColorContext } from "./colors";
import { buildMonth } from "./month";
import { candidateMinute, keyReschedule, monthDropStart, resizedEffort } from "./moves";
import { buildWeek, conflictsAt } from "./week";

// New York: clocks go forward on 8 March 2026. The zone is put back for the files after this one.
const previousZone = process.env.TZ;
process.env.TZ = "America/New_York";
afterAll(() => {
  if (previousZone === undefined) delete process.env.TZ;
  else process.env.TZ = previousZone;
});

const at = (y: number, m: number, d: number, h = 0, min = 0) =>
  new Date(y, m - 1, d, h, min).toISOString();
const clock = (iso: string | null | undefined) => {
  const d = new Date(iso ?? 0);
  return `${d.getMonth() + 1}/${d.getDate()} ${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
};
const event = (fields: Partial<CalendarEvent>): CalendarEvent => ({
  linkId: "l",
  title: "Event",
  calendarName: "Team",
  color: "#3366ff",
  start: null,
  end: null,
  allDay: false,
  ...fields,
});

describe("moving with keys, drags and resizes", () => {
  it.each([
    ["ArrowDown", false, { startAt: at(2026, 3, 5, 23, 50), effort: 30 }, "3/5 23:45"],
    ["ArrowUp", false, { startAt: at(2026, 3, 5, 0, 10), effort: 30 }, "3/5 00:00"],
    ["ArrowUp", false, { startAt: at(2026, 3, 5, 10), effort: 30 }, "3/5 09:45"],
    ["ArrowRight", false, { startAt: at(2026, 3, 7, 10), effort: 30 }, "3/8 10:00"],
    ["ArrowLeft", false, { startAt: at(2026, 3, 9, 10), effort: 30 }, "3/8 10:00"],
  ])("%s (shift %s) moves %o to %s", (key, shift, task, expected) => {
    expect(clock(keyReschedule(key, shift, task)?.startAt)).toBe(expected);
  });

  it.each([
    ["ArrowDown", { effort: null }, 45],
    ["ArrowUp", { effort: null }, 15],
    ["ArrowUp", { effort: 15 }, 15],
    ["ArrowDown", { effort: 50 }, 65],
  ])("Shift+%s on %o sets the estimate to %i", (key, fields, effort) => {
    expect(keyReschedule(key, true, { startAt: at(2026, 3, 5, 9), ...fields })).toEqual({ effort });
  });

  it("Backspace and Delete unschedule; other keys do nothing", () => {
    const task = { startAt: at(2026, 3, 5, 9), effort: 30 };
    expect(keyReschedule("Delete", false, task)).toEqual({ startAt: null });
    expect(keyReschedule("Backspace", false, task)).toEqual({ startAt: null });
    expect(keyReschedule("a", false, task)).toBeNull();
  });

  it("a drag keeps the grab offset and lands on the nearest quarter hour, within the day", () => {
    // Hour rows of 52 px; grabbed 26 px below the top (the middle of a one-hour block).
    expect(candidateMinute(100 + 52 * 10 + 26 + 5, 100, 26, 52)).toBe(600);
    expect(candidateMinute(100 + 52 * 10 + 26 + 10, 100, 26, 52)).toBe(615);
    expect(candidateMinute(50, 100, 0, 52)).toBe(0);
    expect(candidateMinute(100 + 52 * 30, 100, 0, 52)).toBe(1425);
  });

  it("a resize leaves whole quarter hours, at least 15", () => {
    expect(resizedEffort(78, 52)).toBe(90);
    expect(resizedEffort(5, 52)).toBe(15);
    expect(resizedEffort(60, 52)).toBe(75);
  });

  it("a month drop keeps the time of day, or lands at 09:00", () => {
    const day = new Date(2026, 2, 10);
    expect(clock(monthDropStart({ startAt: at(2026, 3, 2, 14, 30) }, day))).toBe("3/10 14:30");
    expect(clock(monthDropStart({ startAt: null }, day))).toBe("3/10 09:00");
  });
});

const ctx: ColorContext = {
  scheme: "type",
  typeColors: new Map([["Deep work", "#112233"]]),
  lists: new Map([["l1", { name: "Work", color: "#445566" }]]),
};

describe("the week's columns", () => {
  const week = Array.from({ length: 7 }, (_, i) => new Date(2026, 2, 8 + i));
  const tasks = [
    taskRecord({ id: "a", startAt: at(2026, 3, 9, 9), effort: 60, type: "Deep work" }),
    taskRecord({ id: "b", startAt: at(2026, 3, 9, 9, 30), effort: null }),
    taskRecord({ id: "sub", parentTaskId: "a", startAt: at(2026, 3, 10, 9), effort: 5 }),
    taskRecord({ id: "done", startAt: at(2026, 3, 9, 9), completedAt: at(2026, 3, 9, 10) }),
    taskRecord({ id: "later", startAt: at(2026, 3, 20, 9) }),
  ];
  const events = [
    event({ linkId: "m", start: at(2026, 3, 9, 10), end: at(2026, 3, 9, 11) }),
    event({
      linkId: "x",
      calendarName: "Home",
      start: at(2026, 3, 9, 23),
      end: at(2026, 3, 10, 1),
    }),
  ];

  it("places tasks and timed events by day, with lanes and committed time", () => {
    const model = buildWeek(week, tasks, events, null, "type");
    const monday = model.columns[1];
    expect(monday.tasks.map((t) => [t.task.id, t.startMinute, t.minutes])).toEqual([
      ["a", 540, 60],
      ["b", 570, 30],
    ]);
    expect(monday.events.map((e) => e.event.linkId)).toEqual(["m"]);
    expect(monday.committed).toBe(60 + 30 + 60);
    expect(monday.lanes.get("t:a")).toEqual({ column: 0, columns: 2 });
    expect(model.columns[2].tasks.map((t) => [t.task.id, t.minutes])).toEqual([["sub", 15]]);
    expect(model.band.map((b) => [b.event.linkId, b.from, b.to])).toEqual([["x", 1, 2]]);
  });

  it("a task bucket hides every event; a calendar hides every task but still counts them", () => {
    const typed = buildWeek(week, tasks, events, { kind: "task", key: "Deep work" }, "type");
    expect(typed.columns[1].tasks.map((t) => t.task.id)).toEqual(["a"]);
    expect(typed.columns[1].events).toEqual([]);
    expect(typed.band).toEqual([]);
    const home = buildWeek(week, tasks, events, { kind: "calendar", key: "feed:Home" }, "type");
    expect(home.columns[1].tasks).toEqual([]);
    expect(home.band).toHaveLength(1);
    expect(home.columns[1].committed).toBe(150);
  });

  it("a candidate conflicts with what it overlaps, not with the dragged task itself", () => {
    const monday = buildWeek(week, tasks, events, null, "type").columns[1];
    expect([...conflictsAt(monday, 555, 30, "a")]).toEqual(["t:b"]);
    expect([...conflictsAt(monday, 600, 60, null)].sort()).toEqual([
      "e:m::0".replace("::", `:${at(2026, 3, 9, 10)}:`),
    ]);
    expect(conflictsAt(monday, 660, 60, null).size).toBe(0);
  });
});

describe("the month", () => {
  it("a cell with 2 tasks and 3 events shows 2 task chips, 1 event chip and +2 more", () => {
    const day = (h: number) => at(2026, 3, 11, h);
    const weeks = buildMonth(
      new Date(2026, 2, 15),
      [taskRecord({ id: "t2", startAt: day(15) }), taskRecord({ id: "t1", startAt: day(8) })],
      [1, 2, 3].map((n) => event({ linkId: `e${n}`, start: day(9 + n), end: day(10 + n) })),
      null,
      "type",
    );
    const cell = weeks.flatMap((w) => w.cells).find((c) => c.key === "2026-03-11")!;
    expect(cell.chips.map((c) => (c.kind === "task" ? c.task.id : c.event.linkId))).toEqual([
      "t1",
      "t2",
      "e1",
    ]);
    expect(cell.more).toBe(2);
  });

  it("an all-day event from Friday to the following Tuesday is two bars, › then ‹", () => {
    const weeks = buildMonth(
      new Date(2026, 2, 1),
      [],
      [event({ start: at(2026, 3, 6), end: at(2026, 3, 11), allDay: true })],
      null,
      "type",
    );
    const bars = weeks.flatMap((w, i) =>
      w.bars.map((b) => ({
        week: i,
        from: b.from,
        to: b.to,
        before: b.continuesBefore,
        after: b.continuesAfter,
      })),
    );
    expect(bars).toEqual([
      { week: 0, from: 5, to: 6, before: false, after: true },
      { week: 1, from: 0, to: 2, before: true, after: false },
    ]);
  });

  it("with a calendar filter no task chips show", () => {
    const weeks = buildMonth(
      new Date(2026, 2, 1),
      [taskRecord({ id: "t", startAt: at(2026, 3, 4, 9) })],
      [event({ start: at(2026, 3, 4, 10), end: at(2026, 3, 4, 11) })],
      { kind: "calendar", key: "feed:Team" },
      "type",
    );
    const cell = weeks[0].cells[3];
    expect(cell.chips.map((c) => c.kind)).toEqual(["event"]);
  });
});

describe("the backlog and the legend", () => {
  const tasks = [
    taskRecord({ id: "low-undated", priority: 1 }),
    taskRecord({ id: "high-late", priority: 3, dueAt: at(2026, 3, 20) }),
    taskRecord({ id: "high-soon", priority: 3, dueAt: at(2026, 3, 5), listId: "l1", effort: 45 }),
    taskRecord({ id: "scheduled", priority: 3, startAt: at(2026, 3, 5, 9) }),
    taskRecord({ id: "child", priority: 3, parentTaskId: "high-soon" }),
    taskRecord({ id: "typed", type: "Deep work" }),
  ];

  it("open top-level tasks without a start, by priority then due date, undated last", () => {
    expect(backlogTasks(tasks, null, "type").map((t) => t.id)).toEqual([
      "high-soon",
      "high-late",
      "low-undated",
      "typed",
    ]);
    expect(backlogTasks(tasks, { kind: "calendar", key: "feed:Team" }, "type")).toEqual([]);
    expect(backlogMeta(tasks[2], "Work")).toBe("Work · 45m · due 3/5");
    expect(backlogMeta(tasks[0], null)).toBe("No list");
  });

  it("chips: priorities high to none, then calendars by name", () => {
    const chips = legendChips(
      tasks,
      [event({ calendarName: "Team" }), event({ calendarName: "Family", color: null })],
      {
        ...ctx,
        scheme: "priority",
      },
    );
    expect(chips.tasks.map((c) => c.label)).toEqual(["P3 · High", "P1 · Low", "None"]);
    expect(chips.calendars.map((c) => [c.label, c.filter.key, c.color])).toEqual([
      ["Family", "feed:Family", "var(--color-border-strong)"],
      ["Team", "feed:Team", "#3366ff"],
    ]);
    expect(legendChips(tasks, [], ctx).tasks.map((c) => c.label)).toEqual(["Deep work", "No type"]);
    expect(legendChips(tasks, [], { ...ctx, scheme: "list" }).tasks.map((c) => c.label)).toEqual([
      "Work",
    ]);
  });

  it("block colours follow the scheme, with the neutral colour when there is none", () => {
    const task = { type: "Deep work", listId: "l1", priority: 2 as const };
    expect(taskColor(task, ctx)).toBe("#112233");
    expect(taskColor(task, { ...ctx, scheme: "list" })).toBe("#445566");
    expect(taskColor(task, { ...ctx, scheme: "priority" })).toBe("var(--tuvo-priority-warning)");
    expect(taskColor({ ...task, type: "Gone" }, ctx)).toBe("var(--color-border-strong)");
    expect(taskColor({ ...task, priority: 0 }, { ...ctx, scheme: "priority" })).toBe(
      "var(--color-border-strong)",
    );
  });
});

describe("the agenda's texts", () => {
  it.each([
    [{ gaps: [1], freeMinutes: 130, filledGaps: 1 }, "1 gap · 2.2h free · 1 with a plan"],
    [{ gaps: [1, 2, 3], freeMinutes: 120, filledGaps: 0 }, "3 gaps · 2h free · 0 with a plan"],
  ])("%o reads %s", (plan, text) => {
    expect(planSummary(plan as never)).toBe(text);
  });

  it.each([
    [45, " · 45m free"],
    [120, " · 2h free"],
    [95, " · 1h 35m free"],
  ])("a slot of %i minutes", (minutes, text) => {
    expect(slotFreeText(minutes)).toBe(text);
  });
});
