import { expect, it } from "vitest";
import { describeInTimeZones } from "../testing/timeZones";
import {
  parseQuickAdd,
  quickAddLists,
  removeChipFromTitle,
  type QuickAddCtx,
  type QuickAddList,
} from "./parseQuickAdd";

// Local calendar values, read in whatever zone the block runs in.
type Local = [year: number, month: number, day: number, hours: number, minutes: number];
const at = ([y, mo, d, h, mi]: Local) => new Date(y, mo - 1, d, h, mi).toISOString();

/** Wednesday 15 July 2026, 10:00 local. */
const WED: Local = [2026, 7, 15, 10, 0];
const WORK: QuickAddList = { id: "list-work", name: "Work" };
const HOME: QuickAddList = { id: "list-home", name: "Home" };

interface Case {
  text: string;
  now?: Local;
  lists?: QuickAddList[];
  labels?: string[];
  title: string;
  due?: Local;
  chips?: string[];
  fields?: Record<string, unknown>;
}

const CASES: Case[] = [
  {
    text: "Email Sam tomorrow 3pm #work !p2 ~30m",
    lists: [WORK],
    title: "Email Sam",
    due: [2026, 7, 16, 15, 0],
    chips: ["due:Tomorrow 3pm", "list:Work", "priority:P2", "effort:30m"],
    fields: { listId: "list-work", priority: 2, effort: 30 },
  },
  {
    text: "Call mum tonight",
    title: "Call mum",
    due: [2026, 7, 15, 20, 0],
    chips: ["due:Today 8pm"],
  },
  {
    text: "Call mum tonite",
    title: "Call mum",
    due: [2026, 7, 15, 20, 0],
    chips: ["due:Today 8pm"],
  },
  { text: "Call mum tonight 9pm", title: "Call mum", due: [2026, 7, 15, 21, 0] },
  {
    text: "Review report fri",
    title: "Review report",
    due: [2026, 7, 17, 12, 0],
    chips: ["due:Fri"],
  },
  { text: "Buy sun cream", title: "Buy cream", due: [2026, 7, 19, 12, 0], chips: ["due:Sun"] },
  { text: "Call Tom", title: "Call", due: [2026, 7, 16, 12, 0], chips: ["due:Tomorrow"] },
  {
    text: "Pay rent next month",
    title: "Pay rent",
    due: [2026, 8, 15, 12, 0],
    chips: ["due:15 Aug"],
  },
  {
    text: "Standup 9:30",
    title: "Standup",
    due: [2026, 7, 15, 9, 30],
    chips: ["due:Today 9:30am"],
  },
  {
    text: "Launch monday",
    now: [2026, 7, 20, 10, 0],
    title: "Launch",
    due: [2026, 7, 27, 12, 0],
    chips: ["due:27 Jul"],
  },
  { text: "p2 p3", title: "p3", chips: ["priority:P2"], fields: { priority: 2 } },
  { text: "Fix 13pm", title: "Fix 13pm", chips: [] },
  { text: "12am", title: "", due: [2026, 7, 15, 0, 0], chips: ["due:Today 12am"] },
  { text: "noon", title: "", due: [2026, 7, 15, 12, 0], chips: ["due:Today 12pm"] },
  { text: "today", title: "", due: [2026, 7, 15, 12, 0], chips: ["due:Today"] },
  {
    text: "Read @Home #errands",
    labels: ["@home"],
    title: "Read",
    chips: ["label:@home", "label:errands"],
    fields: { contextTags: ["errands", "@home"] },
  },
  { text: "in 3 days", title: "", due: [2026, 7, 18, 12, 0], chips: ["due:Sat"] },
  {
    text: "#work #home",
    lists: [WORK, HOME],
    title: "#home",
    chips: ["list:Work"],
    fields: { listId: "list-work" },
  },
  { text: "The word thus", title: "The word thus", chips: [] },
  // Date words.
  { text: "a tomorrow", title: "a", due: [2026, 7, 16, 12, 0] },
  { text: "a tmr", title: "a", due: [2026, 7, 16, 12, 0] },
  { text: "a TMRW", title: "a", due: [2026, 7, 16, 12, 0] },
  { text: "a tmw", title: "a", due: [2026, 7, 16, 12, 0] },
  { text: "a next week", title: "a", due: [2026, 7, 22, 12, 0], chips: ["due:22 Jul"] },
  { text: "a next \t  week b", title: "a b", due: [2026, 7, 22, 12, 0] },
  { text: "in 2 weeks", title: "", due: [2026, 7, 29, 12, 0] },
  { text: "in 1 month", title: "", due: [2026, 8, 15, 12, 0] },
  { text: "in 0 days", title: "", due: [2026, 7, 15, 12, 0] },
  { text: "in 1 day", title: "", due: [2026, 7, 16, 12, 0] },
  { text: "weekend", title: "", due: [2026, 7, 18, 12, 0] },
  { text: "this weekend", title: "", due: [2026, 7, 18, 12, 0] },
  { text: "next weekend", title: "", due: [2026, 7, 25, 12, 0] },
  { text: "weekend", now: [2026, 7, 18, 9, 0], title: "", due: [2026, 7, 25, 12, 0] },
  { text: "next weekend", now: [2026, 7, 18, 9, 0], title: "", due: [2026, 8, 1, 12, 0] },
  { text: "weekend", now: [2026, 7, 19, 9, 0], title: "", due: [2026, 7, 25, 12, 0] },
  { text: "wed", title: "", due: [2026, 7, 22, 12, 0], chips: ["due:22 Jul"] },
  { text: "this thurs", title: "", due: [2026, 7, 16, 12, 0], chips: ["due:Tomorrow"] },
  { text: "next fri", title: "", due: [2026, 7, 17, 12, 0] },
  { text: "tues", title: "", due: [2026, 7, 21, 12, 0], chips: ["due:Tue"] },
  { text: "weds", title: "", due: [2026, 7, 22, 12, 0] },
  { text: "thur", title: "", due: [2026, 7, 16, 12, 0] },
  { text: "Saturday", title: "", due: [2026, 7, 18, 12, 0] },
  { text: "mon", title: "", due: [2026, 7, 20, 12, 0], chips: ["due:Mon"] },
  { text: "sat.", title: ".", due: [2026, 7, 18, 12, 0] },
  { text: "next month", now: [2027, 1, 31, 9, 0], title: "", due: [2027, 3, 3, 12, 0] },
  { text: "in 1 month", now: [2027, 1, 31, 9, 0], title: "", due: [2027, 3, 3, 12, 0] },
  // Words that only look like dates.
  { text: "todays tomato montage Tomás", title: "todays tomato montage Tomás", chips: [] },
  {
    text: "x-today #tomorrow",
    title: "x-today",
    chips: ["label:tomorrow"],
    fields: { contextTags: ["tomorrow"] },
  },
  { text: "next", title: "next", chips: [] },
  { text: "in 10000000 days", title: "in 10000000 days", chips: [] },
  // The first matcher whose first occurrence is usable wins; later occurrences stay.
  { text: "today tomorrow", title: "tomorrow", due: [2026, 7, 15, 12, 0] },
  { text: "fri mon", title: "mon", due: [2026, 7, 17, 12, 0] },
  // Times.
  { text: "Meet at 3pm", title: "Meet", due: [2026, 7, 15, 15, 0], chips: ["due:Today 3pm"] },
  { text: "Meet 3 PM", title: "Meet", due: [2026, 7, 15, 15, 0] },
  { text: "Meet 3:45pm fri", title: "Meet", due: [2026, 7, 17, 15, 45], chips: ["due:Fri 3:45pm"] },
  { text: "12pm", title: "", due: [2026, 7, 15, 12, 0], chips: ["due:Today 12pm"] },
  { text: "12:30am", title: "", due: [2026, 7, 15, 0, 30], chips: ["due:Today 12:30am"] },
  { text: "at 15:00", title: "", due: [2026, 7, 15, 15, 0], chips: ["due:Today 3pm"] },
  { text: "At 15:00", title: "At", due: [2026, 7, 15, 15, 0] },
  {
    text: "tomorrow at 07:05",
    title: "",
    due: [2026, 7, 16, 7, 5],
    chips: ["due:Tomorrow 7:05am"],
  },
  { text: "a 24:00", title: "a 24:00", chips: [] },
  { text: "a 9:60", title: "a 9:60", chips: [] },
  { text: "a 0:00pm", title: "a 0:00pm", chips: [] },
  { text: "a 15:00pm", title: "a 15:00pm", chips: [] },
  { text: "tomorrow noon", title: "", due: [2026, 7, 16, 12, 0], chips: ["due:Tomorrow 12pm"] },
  { text: "midday", title: "", due: [2026, 7, 15, 12, 0], chips: ["due:Today 12pm"] },
  { text: "Backup midnight", title: "Backup", due: [2026, 7, 15, 0, 0], chips: ["due:Today 12am"] },
  { text: "Fix 13pm 3pm", title: "Fix 13pm 3pm", chips: [] },
  { text: "Fix 13pm 18:00", title: "Fix 13pm", due: [2026, 7, 15, 18, 0] },
  { text: "9pm tomorrow", title: "", due: [2026, 7, 16, 21, 0], chips: ["due:Tomorrow 9pm"] },
  // Priority.
  { text: "Ship !p3", title: "Ship", chips: ["priority:P3"], fields: { priority: 3 } },
  { text: "Ship P1", title: "Ship", fields: { priority: 1 } },
  { text: "Ship p23 p2x x!p2 p4 !p", title: "Ship p23 p2x x!p2 p4 !p", chips: [] },
  { text: "Ship p2!", title: "Ship !", fields: { priority: 2 } },
  // Effort.
  { text: "a ~2h", title: "a", chips: ["effort:2h"], fields: { effort: 120 } },
  { text: "a ~1h30m", title: "a", chips: ["effort:1h 30m"], fields: { effort: 90 } },
  { text: "a ~1.5h", title: "a", fields: { effort: 90 } },
  { text: "a ~90", title: "a", chips: ["effort:1h 30m"], fields: { effort: 90 } },
  { text: "a ~2h30", title: "a", fields: { effort: 120 } },
  { text: "a ~45mins", title: "a", fields: { effort: 45 } },
  { text: "a ~3hrs", title: "a", fields: { effort: 180 } },
  { text: "a ~0 ~5mo ~1.5 ~45min", title: "a ~0 ~5mo ~1.5", fields: { effort: 45 } },
  { text: "a ~0.001h", title: "a ~0.001h", chips: [] },
  { text: "a ~99999999999999999999h", title: "a ~99999999999999999999h", chips: [] },
  { text: "a ~ 30m ~x", title: "a ~ 30m ~x", chips: [] },
  // Lists and labels.
  {
    text: "Plan #WORK",
    lists: [{ id: "w", name: "work" }],
    title: "Plan",
    chips: ["list:work"],
    fields: { listId: "w" },
  },
  {
    text: "Plan #work",
    lists: [
      { id: "first", name: "WORK" },
      { id: "second", name: "work" },
    ],
    title: "Plan",
    fields: { listId: "first" },
  },
  {
    text: "a #urgent #URGENT",
    title: "a #URGENT",
    chips: ["label:urgent"],
    fields: { contextTags: ["urgent"] },
  },
  { text: "a #errands", labels: ["Errands"], title: "a", fields: { contextTags: ["Errands"] } },
  { text: "a #home", labels: ["@home", "home"], title: "a", fields: { contextTags: ["home"] } },
  {
    text: "a @waiting",
    title: "a",
    chips: ["label:waiting"],
    fields: { contextTags: ["waiting"] },
  },
  { text: "a @Home #home", title: "a @Home", fields: { contextTags: ["home"] } },
  {
    text: "a @home @HOME",
    labels: ["@home"],
    title: "a @HOME",
    fields: { contextTags: ["@home"] },
  },
  { text: "mail bob@example.com a#b", title: "mail bob@example.com a#b", chips: [] },
  { text: "a #-x # work #_y", title: "a #-x # work #_y", chips: [] },
  { text: "a #日本 @café-2_b", title: "a", fields: { contextTags: ["日本", "café-2_b"] } },
  { text: "a #work.", lists: [WORK], title: "a .", fields: { listId: "list-work" } },
  {
    text: "#work @x #home #y",
    lists: [WORK, HOME],
    title: "#home",
    chips: ["list:Work", "label:x", "label:y"],
    fields: { listId: "list-work", contextTags: ["y", "x"] },
  },
];

function label(c: Case): string {
  return c.now ? `${c.text} (now ${c.now.slice(0, 3).join("-")})` : c.text;
}

describeInTimeZones("parseQuickAdd", () => {
  it.each(CASES.map((c) => [label(c), c] as const))("%s", (_name, c) => {
    const ctx: QuickAddCtx = {
      lists: c.lists ?? [],
      labels: c.labels ?? [],
      now: new Date(...((c.now ?? WED).map((v, i) => (i === 1 ? v - 1 : v)) as Local)),
    };
    const parse = parseQuickAdd(c.text, ctx);
    expect(parse.cleanTitle).toBe(c.title);
    expect(parse.fields.dueAt).toBe(c.due ? at(c.due) : undefined);
    if (c.chips) expect(parse.chips.map((x) => `${x.kind}:${x.label}`)).toEqual(c.chips);
    expect(parse.matched).toBe(parse.chips.length > 0);
    for (const [key, value] of Object.entries(c.fields ?? {})) {
      expect(parse.fields[key as keyof typeof parse.fields]).toEqual(value);
    }
    const detected = Object.keys(parse.fields).sort();
    const expectedKeys = Object.keys({ ...c.fields, ...(c.due ? { dueAt: 1 } : {}) }).sort();
    expect(detected).toEqual(expectedKeys);
  });
});

describeInTimeZones("chips", () => {
  const now = () => new Date(2026, 6, 15, 10, 0);

  it("carry icons, levels and tags, and a due chip holds date and time ranges in order", () => {
    const text = "9am Email #Ops tomorrow !p1 ~20m";
    const { chips } = parseQuickAdd(text, { lists: [], labels: [], now: now() });
    expect(chips.map((c) => [c.kind, c.icon, c.priority, c.tag])).toEqual([
      ["due", "calendar", undefined, undefined],
      ["label", "tag", undefined, "Ops"],
      ["priority", "flag", 1, undefined],
      ["effort", "clock", undefined, undefined],
    ]);
    expect(chips[0].ranges.map(([s, e]) => text.slice(s, e))).toEqual(["9am", "tomorrow"]);
  });

  it.each([
    ["due", "Email Sam #work !p2 ~30m"],
    ["list", "Email Sam tomorrow 3pm !p2 ~30m"],
    ["priority", "Email Sam tomorrow 3pm #work ~30m"],
    ["effort", "Email Sam tomorrow 3pm #work !p2"],
  ])("removing the %s chip cuts only its tokens", (kind, expected) => {
    const text = "Email Sam tomorrow 3pm #work !p2 ~30m";
    const { chips } = parseQuickAdd(text, { lists: [WORK], labels: [], now: now() });
    expect(
      removeChipFromTitle(
        text,
        chips.find((c) => c.kind === kind)!,
      ),
    ).toBe(expected);
  });
});

it("offers writable non-folder lists depth-first", () => {
  const node = (
    id: string,
    isFolder: boolean,
    access: "owner" | "write" | "read",
    children = [] as never[],
  ) => ({
    id,
    name: id.toUpperCase(),
    isFolder,
    access,
    children,
  });
  const tree = [
    node("folder", true, "owner", [
      node("a", false, "owner"),
      node("ro", false, "read"),
    ] as never[]),
    node("b", false, "write", [node("b1", false, "owner")] as never[]),
  ];
  expect(quickAddLists(tree).map((l) => l.id)).toEqual(["a", "b", "b1"]);
});
