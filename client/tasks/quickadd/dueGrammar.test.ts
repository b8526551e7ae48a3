import { expect, it } from "vitest";
import { describeInTimeZones } from "../testing/timeZones";
import { parseNaturalDate } from "./dueGrammar";
import { clockLabel, dueLabel, friendlyDueLabel } from "./dueLabel";
import { effortLabel, effortMinutes } from "./effort";

const wed = () => new Date(2026, 6, 15, 10, 0);

describeInTimeZones("parseNaturalDate", () => {
  it.each<[string, [number, number, number, number, number] | null, string, boolean]>([
    ["next fri 3pm", [2026, 7, 17, 15, 0], "Fri 3pm", true],
    ["tomorrow", [2026, 7, 16, 12, 0], "Tomorrow", false],
    ["tomorrow 3pm", [2026, 7, 16, 15, 0], "Tomorrow 3pm", true],
    ["!p2 tomorrow ~3h #work @home", [2026, 7, 16, 12, 0], "Tomorrow", false],
    ["tonight", [2026, 7, 15, 20, 0], "Today 8pm", true],
    ["in 3 weeks", [2026, 8, 5, 12, 0], "5 Aug", false],
    ["nonsense", null, "", false],
    ["#tomorrow", null, "", false],
    ["", null, "", false],
  ])("%j", (text, local, label, hasTime) => {
    const parsed = parseNaturalDate(text, wed());
    if (!local) {
      expect(parsed).toBeNull();
      return;
    }
    const [y, mo, d, h, mi] = local;
    expect(parsed).toEqual({ iso: new Date(y, mo - 1, d, h, mi).toISOString(), label, hasTime });
  });
});

describeInTimeZones("friendlyDueLabel", () => {
  it.each<[string, [number, number, number, number, number, number?], string]>([
    ["today at 23:59:59 is date-only", [2026, 7, 15, 23, 59, 59], "Today"],
    ["today at 00:00 is date-only", [2026, 7, 15, 0, 0], "Today"],
    ["tomorrow 15:00", [2026, 7, 16, 15, 0], "Tomorrow 3pm"],
    ["yesterday 09:30", [2026, 7, 14, 9, 30], "Yesterday 9:30am"],
    ["in six days", [2026, 7, 21, 23, 59], "Tue"],
    ["a week ahead", [2026, 7, 22, 23, 59], "22 Jul"],
    ["two days ago", [2026, 7, 13, 12, 0], "13 Jul 12pm"],
    ["next year", [2027, 1, 8, 8, 5], "8 Jan 8:05am"],
  ])("%s", (_case, [y, mo, d, h, mi, s = 0], expected) => {
    const iso = new Date(y, mo - 1, d, h, mi, s).toISOString();
    expect(friendlyDueLabel(iso, wed())).toBe(expected);
  });

  it.each([[null], [undefined], [""], ["not a date"]])("%j gives no label", (iso) => {
    expect(friendlyDueLabel(iso, wed())).toBe("");
  });
});

// Days across a daylight-saving change still count as whole days.
describeInTimeZones(
  "daylight-saving changes",
  () => {
    it.each<[string, [number, number, number], string, [number, number, number, number]]>([
      ["tomorrow", [2026, 3, 7], "Tomorrow", [2026, 3, 8, 12]],
      ["in 2 days", [2026, 3, 7], "Mon", [2026, 3, 9, 12]],
      ["next week", [2026, 10, 28], "4 Nov", [2026, 11, 4, 12]],
      ["sun 9pm", [2026, 10, 30], "Sun 9pm", [2026, 11, 1, 21]],
    ])("%s from %j", (text, [y, mo, d], label, [ey, emo, ed, eh]) => {
      const parsed = parseNaturalDate(text, new Date(y, mo - 1, d, 10, 0));
      expect(parsed?.label).toBe(label);
      expect(parsed?.iso).toBe(new Date(ey, emo - 1, ed, eh, 0).toISOString());
    });
  },
  ["America/New_York", "Europe/London"],
);

it.each([
  [0, "12am"],
  [9 * 60 + 30, "9:30am"],
  [12 * 60, "12pm"],
  [15 * 60, "3pm"],
  [23 * 60 + 5, "11:05pm"],
])("clock label at minute %i is %s", (minutes, expected) => {
  expect(clockLabel(new Date(2026, 0, 1, 0, minutes))).toBe(expected);
});

it("due label counts calendar days", () => {
  const now = new Date(2026, 6, 15, 23, 59);
  expect(dueLabel(new Date(2026, 6, 16, 0, 1), false, now)).toBe("Tomorrow");
  expect(dueLabel(new Date(2026, 6, 17, 0, 0), false, now)).toBe("Fri");
});

it.each<[string, number | null]>([
  ["30m", 30],
  ["2h", 120],
  ["1h30m", 90],
  ["1.5h", 90],
  ["90", 90],
  ["2h30", 120],
  ["1hour", 60],
  ["2 hours", 120],
  ["10minutes", 10],
  ["1.5", null],
  ["5mo", null],
  ["0", null],
  ["0h0m", null],
  ["1.5m", null],
  ["0.01h", 1],
  ["9".repeat(30), null],
])("effort %j is %j minutes", (value, minutes) => {
  expect(effortMinutes(value)).toBe(minutes);
});

it.each([
  [30, "30m"],
  [60, "1h"],
  [90, "1h 30m"],
  [125, "2h 5m"],
])("effort label of %i is %s", (minutes, label) => {
  expect(effortLabel(minutes)).toBe(label);
});
