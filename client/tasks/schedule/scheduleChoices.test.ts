import { expect, it } from "vitest";
import { parseNaturalDate } from "../quickadd/dueGrammar";
import { describeInTimeZones } from "../testing/timeZones";
import {
  REPEAT_PRESETS,
  dayChips,
  instantFromLocalInput,
  isPresetRule,
  localInputValue,
  typedDue,
} from "./scheduleChoices";

/** The local calendar date and time of an instant: "2025-07-12 23:59:59". */
function local(iso: string): string {
  const d = new Date(iso);
  const p = (n: number) => String(n).padStart(2, "0");
  return (
    `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())} ` +
    `${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`
  );
}

describeInTimeZones("schedule choices", () => {
  it.each([
    // [now (local), today, tomorrow, this weekend, next week]
    ["2025-07-09T10:00", "2025-07-09", "2025-07-10", "2025-07-12", "2025-07-14"], // Wednesday
    ["2025-07-12T08:00", "2025-07-12", "2025-07-13", "2025-07-19", "2025-07-14"], // Saturday
    ["2025-07-14T23:30", "2025-07-14", "2025-07-15", "2025-07-19", "2025-07-21"], // Monday
    ["2025-12-31T12:00", "2025-12-31", "2026-01-01", "2026-01-03", "2026-01-05"], // year's end
  ])("from %s the chips are at 23:59:59 of the right days", (now, ...days) => {
    const [y, mo, d, h, mi] = now.split(/[-T:]/).map(Number);
    const chips = dayChips(new Date(y, mo - 1, d, h, mi));
    expect(chips.map((c) => c.label)).toEqual(["Today", "Tomorrow", "This weekend", "Next week"]);
    expect(chips.map((c) => local(c.dueAt))).toEqual(days.map((day) => `${day} 23:59:59`));
  });

  it("a typed day sets 23:59:59 of it, a typed time sets that time", () => {
    const now = new Date(2025, 6, 9, 10, 0);
    const day = parseNaturalDate("tomorrow", now);
    const timed = parseNaturalDate("tomorrow 3pm", now);
    const friday = parseNaturalDate("next friday 9am", now);
    expect(day && local(typedDue(day))).toBe("2025-07-10 23:59:59");
    expect(timed && local(typedDue(timed))).toBe("2025-07-10 15:00:00");
    expect(friday && local(typedDue(friday))).toBe("2025-07-11 09:00:00");
  });

  it("the date-and-time field shows and gives local time", () => {
    const iso = new Date(2025, 6, 9, 15, 30).toISOString();
    expect(localInputValue(iso)).toBe("2025-07-09T15:30");
    expect(instantFromLocalInput("2025-07-09T15:30")).toBe(iso);
    expect(localInputValue(null)).toBe("");
    expect(instantFromLocalInput("")).toBeNull();
    expect(instantFromLocalInput("not a date")).toBeNull();
  });
});

it("a preset is selected only for a fixed rule of its unit and interval without weekdays", () => {
  const weekly = REPEAT_PRESETS[1];
  expect(weekly.rule).toEqual({ mode: "fixed", freq: "week", interval: 1 });
  expect(REPEAT_PRESETS.map((p) => p.label)).toEqual(["Daily", "Weekly", "Monthly", "Yearly"]);
  const cases: [Parameters<typeof isPresetRule>[0], boolean][] = [
    [{ mode: "fixed", freq: "week", interval: 1 }, true],
    [{ mode: "fixed", freq: "week", interval: 1, weekdays: [] }, true],
    [{ mode: "fixed", freq: "week", interval: 1, weekdays: [1, 3] }, false],
    [{ mode: "fixed", freq: "week", interval: 2 }, false],
    [{ mode: "afterCompletion", freq: "week", interval: 1 }, false],
    [{ mode: "fixed", freq: "day", interval: 1 }, false],
    [null, false],
  ];
  for (const [rule, selected] of cases) expect(isPresetRule(rule, weekly)).toBe(selected);
});
