import { expect, it } from "vitest";
import { describeInTimeZones } from "../testing/timeZones";
import { taskBadges, type BadgeOptions, type BadgeTask, type TaskBadge } from "./badgeRules";

const local = (y: number, mo: number, d: number, h = 12, mi = 0) =>
  new Date(y, mo - 1, d, h, mi).toISOString();

function bare(fields: Partial<BadgeTask> = {}): BadgeTask {
  return {
    effort: null,
    hideUntil: null,
    isNextAction: false,
    priority: 0,
    contextTags: [],
    dueAt: null,
    completedAt: null,
    remindAt: null,
    recurrence: null,
    ...fields,
  };
}

const summary = (badges: TaskBadge[]) =>
  badges.map((b) => {
    if (b.kind === "priority") return `priority:${b.level}`;
    if (b.kind === "due") return `due:${b.text}${b.overdue ? "!" : ""}`;
    return `${b.kind}:${b.text}`;
  });

describeInTimeZones("taskBadges", () => {
  const options = (over: Partial<BadgeOptions> = {}): BadgeOptions => ({
    showTimeEstimate: true,
    shownDue: null,
    now: new Date(2026, 6, 15, 15, 0),
    locale: "en-US",
    ...over,
  });

  it("shows every badge in its fixed order", () => {
    const task = bare({
      effort: 90,
      hideUntil: local(2026, 7, 20, 9),
      isNextAction: true,
      blocked: true,
      priority: 3,
      contextTags: ["work", "@home"],
      dueAt: local(2026, 7, 17),
      remindAt: local(2026, 7, 16, 9),
      attachmentCount: 2,
      recurrence: { mode: "afterCompletion", freq: "week", interval: 2 },
      subtaskCount: 4,
    });
    const badges = taskBadges(
      task,
      options({ showTime: true, showSubtasks: true, shownDue: task.dueAt }),
    );
    expect(summary(badges)).toEqual([
      "effort:1h30m",
      "deferred:Jul 20",
      "blocked:Blocked",
      "next:Next",
      "priority:3",
      "label:work",
      "label:@home",
      "due:Friday",
      "reminder:Tomorrow",
      "attachments:2",
      "repeat:+2w",
      "subtasks:4",
    ]);
    const titles = Object.fromEntries(
      badges.filter((b) => "title" in b).map((b) => [b.kind, (b as { title: string }).title]),
    );
    expect(titles.effort).toBe("Time estimate: 1h30m");
    expect(titles.deferred).toMatch(/^Hidden until Jul 20, 2026, 9:00\sAM$/);
    expect(titles.priority).toBe("P3 · High");
    expect(titles.due).toBe("Change due date");
    expect(titles.reminder).toMatch(/^Reminder set for Jul 16, 2026, 9:00\sAM$/);
    expect(titles.attachments).toBe("2 attachments");
    expect(titles.repeat).toBe("Repeats 2 weeks after each completion");
  });

  type Case = [string, () => Partial<BadgeTask>, () => Partial<BadgeOptions>, string[]];
  const none = () => ({});
  it.each<Case>([
    ["nothing set", none, none, []],
    ["estimate not asked for", () => ({ effort: 90 }), none, []],
    [
      "estimate setting off",
      () => ({ effort: 90 }),
      () => ({ showTime: true, showTimeEstimate: false }),
      [],
    ],
    ["estimate of 0", () => ({ effort: 0 }), () => ({ showTime: true }), []],
    ["hidden until yesterday", () => ({ hideUntil: local(2026, 7, 14) }), none, []],
    [
      "hidden until later today",
      () => ({ hideUntil: local(2026, 7, 15, 18) }),
      none,
      ["deferred:Jul 15"],
    ],
    ["priority 7", () => ({ priority: 7 as never }), none, []],
    [
      "blocked but done: nothing left to wait for",
      () => ({ blocked: true, completedAt: "2026-07-02T00:00:00.000Z" }),
      none,
      [],
    ],
    ["priority 1", () => ({ priority: 1 }), none, ["priority:1"]],
    ["due hidden by the caller", none, () => ({ shownDue: local(2026, 7, 16), hideDue: true }), []],
    [
      "due today 08:00 seen at 15:00",
      () => ({ dueAt: local(2026, 7, 15, 8) }),
      () => ({ shownDue: local(2026, 7, 15, 8) }),
      ["due:Today"],
    ],
    [
      "due today 08:00 seen the next day",
      () => ({ dueAt: local(2026, 7, 15, 8) }),
      () => ({ shownDue: local(2026, 7, 15, 8), now: new Date(2026, 6, 16, 9) }),
      ["due:Yesterday!"],
    ],
    [
      "completed with a past due date and a reminder",
      () => ({
        dueAt: local(2026, 7, 1),
        remindAt: local(2026, 7, 1, 9),
        completedAt: "2026-07-02T00:00:00.000Z",
      }),
      () => ({ shownDue: local(2026, 7, 1) }),
      ["due:Jul 1"],
    ],
    [
      "an optimistic reschedule shows instead of the stored date",
      () => ({ dueAt: null }),
      () => ({ shownDue: local(2026, 7, 16, 23, 59) }),
      ["due:Tomorrow"],
    ],
    [
      "an optimistic clear hides the due date",
      () => ({ dueAt: local(2026, 7, 16) }),
      () => ({ shownDue: null }),
      [],
    ],
    ["one attachment", () => ({ attachmentCount: 1 }), none, ["attachments:1"]],
    ["subtasks not asked for", () => ({ subtaskCount: 3 }), none, []],
    ["no subtasks", () => ({ subtaskCount: 0 }), () => ({ showSubtasks: true }), []],
    [
      "every day",
      () => ({ recurrence: { mode: "fixed", freq: "day", interval: 1 } }),
      none,
      ["repeat:1d"],
    ],
  ])("%s", (_case, fields, over, expected) => {
    // Built here, inside the zone, not when the table is collected.
    expect(summary(taskBadges(bare(fields()), options(over())))).toEqual(expected);
  });

  it("the attachments tooltip is singular for one", () => {
    const [badge] = taskBadges(bare({ attachmentCount: 1 }), options());
    expect(badge).toMatchObject({ title: "1 attachment" });
  });

  it("repeat tooltips give the long text", () => {
    const [badge] = taskBadges(
      bare({ recurrence: { mode: "fixed", freq: "day", interval: 1 } }),
      options(),
    );
    expect(badge).toMatchObject({ text: "1d", title: "Repeats every day" });
  });
});
