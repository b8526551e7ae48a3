import { describe, expect, it } from "vitest";
import type { RecurrenceRule } from "../../protocol";
import { statusRecord, taskRecord } from "../../protocol/testing/records";
import {
  bestTimeChoices,
  characterCount,
  parseEstimate,
  parseInterval,
  parseLabels,
  repeatHint,
  ruleForChoice,
  splitTitleText,
  statusChoices,
  toggleWeekday,
  typeChoices,
  unsavedEdits,
  withInterval,
  withUnit,
} from "./editorModel";

describe("a title with line breaks", () => {
  it.each([
    [
      "three lines before an existing description",
      "Plan\nbook rooms\nsend invites",
      "Old notes",
      { title: "Plan", description: "book rooms\nsend invites\n\nOld notes" },
    ],
    [
      "blank lines first and around",
      "\n  \n  Plan  \n\n rest \n",
      "",
      { title: "Plan", description: "rest" },
    ],
    ["one line and nothing after it", "Plan\n\n", "Old", { title: "Plan", description: null }],
    ["nothing but blanks", "\n \n", "Old", { title: "", description: null }],
  ])("%s", (_why, text, description, expected) => {
    expect(splitTitleText(text, description)).toEqual(expected);
  });
});

describe("typed values", () => {
  it.each([
    ["@work, @waiting", ["@work", "@waiting"]],
    [" a ,, b , ", ["a", "b"]],
    ["", []],
  ])("labels %j", (text, tags) => expect(parseLabels(text)).toEqual(tags));

  it.each([
    ["", null],
    ["  ", null],
    ["45", 45],
    ["12.6", 13],
    ["-5", 0],
    ["ten", null],
  ])("estimate %j", (text, effort) => expect(parseEstimate(text)).toBe(effort));

  it.each([
    ["0", 1],
    ["x", 1],
    ["", 1],
    ["3", 3],
    ["2.9", 2],
  ])("repeat interval %j", (text, interval) => expect(parseInterval(text)).toBe(interval));

  it("counts characters with the locale's grouping", () => {
    expect(characterCount("x".repeat(1234), "en-US")).toBe("1,234 chars");
    expect(characterCount("🙂é", "en-US")).toBe("2 chars");
  });
});

describe("what is left to save", () => {
  const task = taskRecord({
    id: "t",
    title: "Plan",
    description: "d",
    contextTags: ["@a"],
    effort: 30,
    startAt: null,
  });
  it.each([
    ["nothing changed", { title: "Plan", description: "d", labels: "@a", estimate: "30" }, {}],
    ["a blank title is never saved", { title: "  " }, {}],
    ["a title is trimmed", { title: " Plan it " }, { title: "Plan it" }],
    ["labels that read the same", { labels: " @a ," }, {}],
    [
      "labels and estimate",
      { labels: "@a, @b", estimate: "" },
      { contextTags: ["@a", "@b"], effort: null },
    ],
    ["a start typed in half is left alone", { startAt: "2026-05-0" }, {}],
  ])("%s", (_why, local, patch) => expect(unsavedEdits(task, local)).toEqual(patch));
});

describe("the details' choices", () => {
  const board = [statusRecord({ id: "todo", name: "To Do" })];
  const all = [...board, statusRecord({ id: "old", name: "Archived" })];
  it("keep the task's own status when the board lacks it", () => {
    expect(statusChoices(board, "old", all).map((c) => c.label)).toEqual([
      "No status",
      "To Do",
      "Archived",
    ]);
    expect(statusChoices(board, "todo", all)).toHaveLength(2);
  });
  it("keep a type that was deleted from the registry", () => {
    const types = [
      { id: "1", name: "Call", color: "#111111", bestTime: null, position: 0, taskCount: 1 },
    ];
    expect(typeChoices(types, "Errand").map((c) => c.label)).toEqual(["No type", "Errand", "Call"]);
  });
  it("name the type's default time of day first", () => {
    expect(bestTimeChoices("morning")[0].label).toBe("Type default (morning)");
    expect(bestTimeChoices(null)[0].label).toBe("No preference");
  });
});

describe("the repeat rule", () => {
  const weekly: RecurrenceRule = { mode: "fixed", freq: "week", interval: 1, weekdays: [5, 1] };
  it("after completion starts at every day; a schedule then keeps day and 1", () => {
    const after = ruleForChoice("afterCompletion", null);
    expect(after).toEqual({ mode: "afterCompletion", freq: "day", interval: 1 });
    expect(ruleForChoice("fixed", after)).toEqual({ mode: "fixed", freq: "day", interval: 1 });
    expect(ruleForChoice("fixed", null)).toEqual({ mode: "fixed", freq: "week", interval: 1 });
    expect(ruleForChoice("none", weekly)).toBeNull();
  });
  it("keeps weekdays ascending, and drops the key with the last one", () => {
    expect(toggleWeekday(weekly, 3).weekdays).toEqual([1, 3, 5]);
    const one = toggleWeekday(toggleWeekday(weekly, 5), 1);
    expect(one).toEqual({ mode: "fixed", freq: "week", interval: 1 });
    expect("weekdays" in one).toBe(false);
  });
  it("carries weekdays only on a fixed weekly rule", () => {
    expect(withUnit(weekly, "month")).toEqual({ mode: "fixed", freq: "month", interval: 1 });
    expect(ruleForChoice("afterCompletion", weekly)).toEqual({
      mode: "afterCompletion",
      freq: "week",
      interval: 1,
    });
    expect(withInterval(weekly, "0").interval).toBe(1);
  });
  it.each([
    [{ mode: "afterCompletion", freq: "day", interval: 1 }, "Repeats 1 day after each completion."],
    [
      { mode: "afterCompletion", freq: "week", interval: 2 },
      "Repeats 2 weeks after each completion.",
    ],
    [{ mode: "fixed", freq: "month", interval: 1 }, "Repeats every month."],
    [{ mode: "fixed", freq: "year", interval: 3 }, "Repeats every 3 years."],
    [
      { mode: "fixed", freq: "week", interval: 1, weekdays: [1, 5] },
      "Repeats every week on Monday, Friday.",
    ],
  ] as [RecurrenceRule, string][])("%j reads %j", (rule, text) => {
    expect(repeatHint(rule)).toBe(text);
  });
});
